/*
 * Feeds simulated finger, scroll and car movement to an orbit camera and checks its yaw, pitch,
 * distance and place. The fixture builds a world with a tagged car and a camera, runs it until the
 * camera has found the car, then opens an input frame. From there a test feeds events and calls
 * frames(), so an event acts in the frame run after it, not at once. Tests without the fixture
 * cover the angle limits, the switch that turns dragging on and off, and a garage camera with a
 * preset target.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraMove.h"
#include "camera/DragCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"

using namespace carpark;
using platform::Vec2;
using platform::Vec3;

TEST(OrbitCamera, ClampAngleWrapsOneTurnThenLimits) {
  struct Row {
    float angle, expected;
  };
  // A turn is added or taken off only beyond 360 either way: 400 becomes 40, and -400 becomes -40,
  // which the lower limit lifts to 10. -30 is not wrapped to 330, which would end at 80 instead of
  // 10.
  const Row rows[] = {{95, 80}, {-400, 10}, {45, 45},  {10, 10},
                      {80, 80}, {5, 10},    {400, 40}, {-30, 10}};
  for (const Row& r : rows)
    EXPECT_FLOAT_EQ(CameraMove::ClampAngle(r.angle, 10, 80), r.expected) << r.angle;
}

namespace {

// A car (tagged "Player") at (0, 0, 10) and an orbit camera that has found it.
struct Orbit : ::testing::Test {
  testsupport::World world;
  platform::SceneObject* car = nullptr;
  platform::SceneObject* camObject = nullptr;
  CameraMove* orbit = nullptr;

  void SetUp() override {
    car = &world.create("Car");
    car->setTag("Player");
    car->transform().setPosition({0, 0, 10});
    camObject = &world.create("Camera-4-Orbit");
    camObject->transform().setPosition({0, 2, 0});
    camObject->addComponent<platform::Camera>();
    orbit = &camObject->addComponent<CameraMove>();
    orbit->canDrag = true;
    orbit->distance = 1.0f;
    orbit->pinchSpeed = 1.0f;
    in = &world.engine().provide(std::make_unique<platform::Input>());
    // The camera's search for the car falls within this time. Tests read the target, angles and
    // distance straight after SetUp and rely on it being over.
    world.seconds(0.4);
    in->beginFrame(1.0f / 60);
  }
  platform::Input& input() { return *in; }
  /// Runs `n` frames; input fed afterwards belongs to the next one.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The world runs before the next input frame is opened, so events fed before the call reach
      // the first of the n frames, and in the later ones the fingers rest.
      world.frames(1);
      in->beginFrame(1.0f / 60);
    }
  }
  // Borrowed: the engine owns the object, which SetUp hands over as a unique_ptr.
  platform::Input* in = nullptr;
  float distanceToCar() const {
    return Vec3::distance(camObject->transform().position(), car->transform().position());
  }
  /// Two fingers already down (not moved this frame).
  void twoFingers(float spacing) {
    // The fingers sit evenly about x = 500, so a spacing of 100 puts them at 450 and 550. The
    // frame run afterwards keeps the press apart from the first move.
    input().pointerDown(1, {500 - spacing / 2, 300});
    input().pointerDown(2, {500 + spacing / 2, 300});
    frames(1);
  }
  /// Moves both fingers apart (or together) by `d` pixels each and runs a frame.
  void spread(float d, float& spacing) {
    // The caller's spacing is updated too, so later calls go on from it: 100 with d = 2 becomes
    // 104, fingers at 448 and 552.
    spacing += 2 * d;
    input().pointerMove(1, {500 - spacing / 2, 300});
    input().pointerMove(2, {500 + spacing / 2, 300});
    frames(1);
  }
};

}  // namespace

TEST_F(Orbit, FindsTheCarAndOrbitsAtItsDistance) {
  EXPECT_EQ(orbit->target.get(), car);
  EXPECT_FLOAT_EQ(orbit->x, -15.0f) << "the yaw restarts from newXValue";
  EXPECT_NEAR(distanceToCar(), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(orbit->y, 10.0f) << "a level camera's pitch 0 is held at the lower limit";
  const Vec3 look = (car->transform().position() - camObject->transform().position()).normalized();
  // A dot product above 0.999 allows about 2.6 degrees between the view and the direction to the
  // car.
  EXPECT_GT(Vec3::dot(camObject->transform().forward(), look), 0.999f);
}

TEST_F(Orbit, ScrollZoomsByItsShareOfTheDistanceAndStopsAtTheLimits) {
  // The override keeps acting until it is changed. From distance 1.0 it adds 0.1 x 1.0; from 1.5
  // it would reach 1.65, so the upper limit has to act.
  input().setAxisOverride("Mouse ScrollWheel", 0.1f);
  frames(1);
  EXPECT_NEAR(orbit->distance, 1.1f, 1e-5f);
  orbit->distance = 1.5f;
  frames(1);
  EXPECT_FLOAT_EQ(orbit->distance, 1.5f) << "clamped back to maxDistance";
  // One frame of this would take 1.5 down to 0.15; the further frames show that the lower limit
  // holds while the wheel keeps turning.
  input().setAxisOverride("Mouse ScrollWheel", -0.9f);
  frames(3);
  EXPECT_FLOAT_EQ(orbit->distance, 0.5f) << "held at minDistance";
  EXPECT_NEAR(distanceToCar(), 0.5f, 1e-4f);
}

TEST_F(Orbit, OneFingerDragTurnsButARestingFingerDoesNot) {
  input().pointerDown(0, {400, 300});
  frames(1);
  const float x0 = orbit->x, y0 = orbit->y;
  EXPECT_FLOAT_EQ(orbit->x, x0);
  input().pointerMove(0, {410, 300});  // 10 px right
  frames(1);
  // 10 px x 175 x 0.02 is 35 degrees, from -15 to 20.
  EXPECT_NEAR(orbit->x, x0 + 10 * 175 * 0.02f, 1e-3f);
  input().pointerMove(0, {410, 290});  // 10 px down: the pitch rises
  frames(1);
  // Pointer y counts upwards, so going from 300 to 290 is a move down. 10 px x 75 x 0.02 is 15
  // degrees, which takes the pitch from its lower limit of 10 to 25.
  EXPECT_NEAR(orbit->y, y0 + 10 * 75 * 0.02f, 1e-3f);
  const float x1 = orbit->x, y1 = orbit->y;
  frames(3);  // resting
  EXPECT_FLOAT_EQ(orbit->x, x1);
  EXPECT_FLOAT_EQ(orbit->y, y1);
}

TEST_F(Orbit, FingersThatStartOnAnOnScreenControlNeverTurnIt) {
  // A pedal in the middle of the screen (540..740 x 260..460 px).
  platform::UiModule::install(world.engine());
  platform::SceneObject& canvas = world.create("Canvas");
  canvas.addComponent<platform::Canvas>();
  platform::SceneObject& pedal = world.create("Pedal", &canvas);
  pedal.addComponent<platform::UiRect>().sizeDelta = {200, 200};
  pedal.addComponent<platform::Image>();
  frames(1);
  const float x0 = orbit->x, y0 = orbit->y;

  // Steering on the pedal, dragged off it and about: the view stays.
  input().pointerDown(0, {600, 360});
  frames(1);
  // The first point is still on the pedal and the other two are off it: where the finger was
  // pressed decides, not where it is now.
  for (Vec2 p : {Vec2{650, 380}, Vec2{900, 300}, Vec2{1000, 100}}) {
    input().pointerMove(0, p);
    frames(1);
  }
  EXPECT_FLOAT_EQ(orbit->x, x0);
  EXPECT_FLOAT_EQ(orbit->y, y0);

  // With the pedal still held, a second finger on the open scene turns it as one finger does.
  input().pointerDown(1, {100, 100});
  frames(1);
  input().pointerMove(1, {110, 100});
  input().pointerMove(0, {1010, 100});
  frames(1);
  // Both fingers moved 10 px in this frame, but only the free one counts: 35 degrees, not 70.
  EXPECT_NEAR(orbit->x, x0 + 10 * 175 * 0.02f, 1e-3f);
  EXPECT_FLOAT_EQ(orbit->distance, 1.0f) << "no pinch from a pedal and a free finger";

  // Lifted and put down again on the open scene, the same finger id now turns it.
  input().pointerUp(0, {1010, 100});
  input().pointerUp(1, {110, 100});
  // The release gets a frame of its own before id 0 is pressed again, so the new press is judged
  // by its new starting point.
  frames(1);
  const float x1 = orbit->x;
  input().pointerDown(0, {100, 600});
  frames(1);
  input().pointerMove(0, {120, 600});
  frames(1);
  EXPECT_NEAR(orbit->x, x1 + 20 * 175 * 0.02f, 1e-3f);
}

TEST_F(Orbit, PinchIsHeldInsideTheLimitsAtOnceEvenIfDraggingStops) {
  float spacing = 100;
  twoFingers(spacing);
  const float lastDist = orbit->lastDist;
  frames(2);
  EXPECT_FLOAT_EQ(orbit->lastDist, lastDist) << "two resting fingers are no pinch";

  spread(2, spacing);  // apart: moves the camera away by 4 px x 1 / 10
  EXPECT_NEAR(orbit->distance, 1.4f, 1e-4f);
  EXPECT_FLOAT_EQ(orbit->curDist, spacing);
  // 40 px more spacing would add 4.0 to the distance of 1.4.
  spread(20, spacing);  // far past the limit
  EXPECT_FLOAT_EQ(orbit->distance, 1.5f);
  spread(-40, spacing);  // hard together: would put the camera inside the car
  // Switched off only after the pinch has had its frame, and no frame follows. The limit must
  // therefore have been applied in the same frame as the pinch.
  orbit->canDrag = false;
  EXPECT_FLOAT_EQ(orbit->distance, 0.5f) << "never below minDistance, even with dragging off";
  EXPECT_NEAR(distanceToCar(), 0.5f, 1e-4f);
}

TEST_F(Orbit, WithDraggingOffNothingMoves) {
  orbit->canDrag = false;
  const Vec3 pose = camObject->transform().position();
  const float x = orbit->x, d = orbit->distance;
  input().setAxisOverride("Mouse ScrollWheel", 0.3f);
  input().pointerDown(0, {400, 300});
  frames(1);
  input().pointerMove(0, {450, 330});
  // The car moves as well, so an unchanged position shows that the camera has stopped following
  // it, not just that it ignores input.
  car->transform().setPosition({5, 0, 20});
  frames(2);
  EXPECT_EQ(camObject->transform().position(), pose);
  EXPECT_FLOAT_EQ(orbit->x, x);
  EXPECT_FLOAT_EQ(orbit->distance, d);
}

TEST_F(Orbit, WithCameraSpeedZeroItTurnsButStaysPut) {
  orbit->cameraSpeed = 0;
  const Vec3 pose = camObject->transform().position();
  input().pointerDown(0, {400, 300});
  frames(1);
  input().pointerMove(0, {420, 300});
  frames(1);
  EXPECT_EQ(camObject->transform().position(), pose);
  // The rotation reads back within 0 to 360 while x may be negative, so x is wrapped first: -15
  // would become 345. Here -15 + 70 gives 55, which stays as it is.
  EXPECT_NEAR(camObject->transform().eulerAngles().y, platform::Repeat(orbit->x, 360.0f), 1e-2f);
}

TEST(DragCamera, FindsTheOrbitCameraByNameAndSwitchesItsDragging) {
  testsupport::World world;
  // DragCamera looks for this exact name; renaming the object would leave cm empty.
  platform::SceneObject& camObject = world.create("Camera-4-Orbit");
  camObject.addComponent<platform::Camera>();
  auto& orbit = camObject.addComponent<CameraMove>();
  auto& drag = world.create("Overlay").addComponent<DragCamera>();
  world.frames(1);
  EXPECT_EQ(drag.cm.get(), &orbit);
  drag.EnableDrag(true);
  EXPECT_TRUE(orbit.canDrag);
  drag.EnableDrag(false);
  EXPECT_FALSE(orbit.canDrag);

  // A second world, so that the camera in the first cannot be found.
  testsupport::World empty;
  auto& lone = empty.create("Overlay").addComponent<DragCamera>();
  empty.frames(1);
  EXPECT_FALSE(lone.enabled()) << "no orbit camera: switched off";
  lone.EnableDrag(true);  // harmless
}

TEST(OrbitCamera, InTheGarageItKeepsTheTargetItWasGiven) {
  testsupport::World world;
  platform::SceneObject& car = world.create("Car");
  // The tagged car is there as a lure: a camera outside the garage would take it as its target.
  car.setTag("Player");
  platform::SceneObject& turntable = world.create("Turntable");
  turntable.transform().setPosition({3, 0, 3});
  platform::SceneObject& camObject = world.create("GarageCam");
  camObject.addComponent<platform::Camera>();
  auto& orbit = camObject.addComponent<CameraMove>();
  orbit.isGarage = true;
  orbit.target = &turntable;
  orbit.canDrag = true;
  orbit.yOffset = 0.5f;
  world.engine().provide(std::make_unique<platform::Input>());
  world.seconds(0.5);
  EXPECT_EQ(orbit.target.get(), &turntable);
  // yOffset lifts the centre of the orbit from the turntable's (3, 0, 3) to (3, 0.5, 3).
  EXPECT_NEAR(Vec3::distance(camObject.transform().position(), Vec3(3, 0.5f, 3)), orbit.distance,
              1e-4f);
}
