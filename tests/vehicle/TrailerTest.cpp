/*
 * Covers the trailer from hitching through towing to reversing, then its wheels and the camera
 * zone on their own. The TrailerHitch tests share the scene built by hitchLot: SetUp lets the car
 * and trailer settle, and backUp() rolls the car back until the trailer becomes active, which the
 * towing and reversing checks depend on. The last two tests build small worlds by hand, so they
 * need neither the car template nor the trailer template.
 */
#include <gtest/gtest.h>

#include <string>

#include "VehicleFixture.h"
#include "camera/CameraManager.h"
#include "level/CheckpointManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/FlashLight.h"
#include "vehicle/Trailer.h"
#include "vehicle/TrailerAutopilot.h"
#include "vehicle/TrailerCamera.h"
#include "level/TrailerConnection.h"

using namespace vehicletest;
using carpark::CameraManager;
using carpark::Trailer;
using carpark::TrailerCamera;
using carpark::TrailerConnection;
using platform::SceneObject;
using platform::Vec3;

namespace {

/// Two or more cameras named Cam0.. and a camera list over them.
CameraManager& addCameras(platform::Scene& s, int n) {
  // Names are pushed in creation order, so index i in the list is the camera called Cam followed
  // by i. The tests rely on this when they activate an index and then look the camera up by name.
  auto& cams = s.createObject("Cameras").addComponent<CameraManager>();
  for (int i = 0; i < n; ++i) {
    std::string name = "Cam" + std::to_string(i);
    s.createObject(name).addComponent<platform::Camera>();
    cams.camerasName.push_back(name);
  }
  return cams;
}

// Flat ground, the first car at the origin facing +z, and the trailer template 1 m behind
// its hitch point, under a checkpoint object with two checkpoints far away.
void hitchLot(platform::Scene& s) {
  SceneObject& ground = s.createObject("Ground");
  ground.setTag("Road");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.transform().setLocalScale({200, 1, 200});
  ground.addComponent<platform::BoxCollider>();
  addCameras(s, 3);
  SceneObject* car = platform::instantiateTemplate(s, platform::TemplateRef{"cars/Car0"}, nullptr,
                                                   {0, 0.05f, 0}, platform::Quat::identity());
  // Adds a hitch point only when the car template has none. The name must stay the same, since
  // hitchGap() finds the point by it.
  if (!car->transform().find("Connect_Trigger")) {
    SceneObject& point = s.createObject("Connect_Trigger", car);
    point.transform().setLocalPosition({0, 0.45f, -2.2f});
    auto& box = point.addComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {0.3f, 0.3f, 0.3f};
  }
  SceneObject& route = s.createObject("Checkpoints");
  auto& checkpoints = route.addComponent<carpark::CheckpointManager>();
  for (int i = 0; i < 2; ++i) {
    SceneObject& c = s.createObject("Checkpoint" + std::to_string(i), &route);
    c.transform().setPosition({50.0f + 10 * i, 1, 50});
    checkpoints.checkpoints.emplace_back(&c);
  }
  // The z position is -2.2 - 1.0 - 2.55 = -5.75. The coupler lies 2.55 ahead of the trailer's
  // origin, at -3.2, which is 1 m behind a car hitch point at -2.2.
  platform::instantiateTemplate(s, platform::TemplateRef{"trailers/Trailer"}, &route,
                                {0, 0.05f, -2.2f - 1.0f - 2.55f}, platform::Quat::identity());
}

class TrailerHitch : public VehicleTest {
 protected:
  void SetUp() override {
    loadScene("HitchLot", hitchLot);
    car = scene().findWithTag("Player");
    body = car->getComponent<platform::RigidBody>();
    controller = car->getComponent<carpark::VehicleController2017>();
    trailer = scene().findWithTag("Trailer");
    hitch = trailer->transform().find("Hitch")->object().getComponent<TrailerConnection>();
    cameras = scene().findComponent<CameraManager>();
    checkpoints = scene().findComponent<carpark::CheckpointManager>();
    // Both templates are created 0.05 above the ground, so they get sixty frames to drop and come
    // to rest before a test measures anything.
    frames(60);
  }
  /// Backs the car straight up at 1 m/s until the hitch fires (or `limit` frames pass).
  int backUp(int limit = 240) {
    // The velocity is set again before each frame so that friction and the suspension cannot slow
    // the car. At 1 m/s the default 240 frames cover about 4 m, well over the 1 m gap. A result
    // equal to the limit does not prove failure, as the hitch may fire on the last frame, so
    // callers test isActive.
    int n = 0;
    for (; n < limit && !trailer->getComponent<Trailer>()->isActive; ++n) {
      body->setVelocity({0, 0, -1});
      frames(1);
    }
    return n;
  }
  // Distance from the car's hitch point to the trailer's coupler, which is the fixed local point
  // {0, 0.45, 2.55}. It is about 1 m before hitching and close to zero under tow.
  float hitchGap() {
    const Vec3 a = car->transform().find("Connect_Trigger")->position();
    return Vec3::distance(a, trailer->transform().transformPoint({0, 0.45f, 2.55f}));
  }

  SceneObject* car = nullptr;
  platform::RigidBody* body = nullptr;
  carpark::VehicleController2017* controller = nullptr;
  SceneObject* trailer = nullptr;
  // Held as a Ref, unlike the plain pointers around it, because the hitch object goes away after
  // hitching and a test has to see that happen.
  platform::Ref<TrailerConnection> hitch;
  CameraManager* cameras = nullptr;
  carpark::CheckpointManager* checkpoints = nullptr;
};

}  // namespace

TEST_F(TrailerHitch, StandsApartUntilTheCarsHitchPointReachesTheTrigger) {
  EXPECT_FALSE(trailer->getComponent<Trailer>()->isActive);
  EXPECT_GT(trailer->transform().up().y, 0.99f) << "the jockey wheel holds it level";
  EXPECT_GT(hitchGap(), 0.9f);
  EXPECT_EQ(hitch->player.get(), body);

  // Anything else in the trigger does nothing.
  SceneObject& other = scene().createObject("Bumper");
  // The box sits right on the coupler, where the car's hitch point would arrive, and is kinematic
  // so that it does not fall away during the five frames.
  other.transform().setPosition(trailer->transform().transformPoint({0, 0.45f, 2.55f}));
  other.addComponent<platform::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
  other.addComponent<platform::RigidBody>().isKinematic = true;
  frames(5);
  EXPECT_TRUE(hitch);
  EXPECT_FALSE(trailer->getComponent<Trailer>()->isActive);
  scene().destroy(other);

  // Starts from a locked list with camera 2 requested, so the later checks on the lock and on Cam0
  // depend on hitching to undo both.
  cameras->canChangeCamera = false;
  cameras->ActivateCam(2);
  const int n = backUp();
  ASSERT_TRUE(trailer->getComponent<Trailer>()->isActive) << "after " << n << " frames";
  // Twenty frames at 1 m/s close only about a third of the 1 m gap, so a smaller count would mean
  // that the hitch fired too early.
  EXPECT_GT(n, 20) << "not before the car has come back";
  EXPECT_LT(hitchGap(), 0.65f) << "the boxes overlap";
  EXPECT_EQ(trailer->parent(), car);
  EXPECT_EQ(trailer->getComponent<platform::ConfigurableJoint>()->connectedBody.get(), body);
  EXPECT_EQ(checkpoints->currentCheckpoint, 1) << "the route moves on";
  EXPECT_TRUE(cameras->canChangeCamera);
  EXPECT_TRUE(scene().find("Cam0")->getComponent<platform::Camera>()->enabled());
  EXPECT_FALSE(scene().find("Cam2")->getComponent<platform::Camera>()->enabled());
  // The removal is checked one frame after hitching, once it has taken effect.
  frames(1);
  EXPECT_FALSE(hitch) << "the hitch object removed itself";
}

TEST_F(TrailerHitch, TheCarTowsItAndLightsItsLamps) {
  auto& lamps = *car->getComponent<carpark::FlashLight>();
  // The car's own lamps are remembered before backUp(), because hitching puts the trailer's lamps
  // in slots 0 and 1 and the originals could not be reached through the lists afterwards.
  platform::Light* ownBrake = controller->brakeLights[0].get();
  platform::Light* ownIndicator = lamps.flashLights.empty() ? nullptr : lamps.flashLights[0].get();
  backUp();
  ASSERT_TRUE(trailer->getComponent<Trailer>()->isActive);
  // At the moment of hitching the gap may still be several tenths of a metre. One more frame is
  // allowed for the coupler to be brought onto the hitch point.
  frames(1);
  EXPECT_LT(hitchGap(), 0.05f) << "the coupler sits on the car's hitch point";
  auto lamp = [&](const char* name) {
    return trailer->transform().find(name)->object().getComponent<platform::Light>();
  };
  EXPECT_EQ(controller->brakeLights[0].get(), lamp("BrakeLampL"));
  EXPECT_EQ(controller->brakeLights[1].get(), lamp("BrakeLampR"));
  EXPECT_EQ(controller->reverseLights[0].get(), lamp("ReverseLampL"));
  EXPECT_EQ(controller->reverseLights[1].get(), lamp("ReverseLampR"));
  ASSERT_GE(lamps.flashLights.size(), 2u);
  EXPECT_EQ(lamps.flashLights[0].get(), lamp("IndicatorL"));
  EXPECT_EQ(lamps.flashLights[1].get(), lamp("IndicatorR"));
  EXPECT_NE(ownIndicator, lamp("IndicatorL"));

  controller->canControll = true;
  const float ownBefore = ownBrake->intensity;
  const Vec3 start = trailer->transform().position();
  controller->Move(1, 0, false);
  frames(180);
  EXPECT_GT(trailer->transform().position().z - start.z, 8.0f) << "towed along";
  EXPECT_LT(hitchGap(), 0.05f) << "the hitch holds";
  for (const char* wheel : {"WheelL", "WheelR"})
    EXPECT_FLOAT_EQ(trailer->transform()
                        .find(wheel)
                        ->object()
                        .getComponent<platform::WheelCollider>()
                        ->motorTorque,
                    carpark::kTrailerWheelTorque);
  // A negative first argument brakes while the car rolls forward, so the brake lamp must light
  // while the reverse lens stays dark.
  controller->Move(-1, 0, false);  // the brake, while rolling forward
  frames(10);
  EXPECT_FLOAT_EQ(lamp("BrakeLampL")->intensity, 1.0f);
  // Reads the glow from the material of the lamp's Glow child, which is a separate value from the
  // light's intensity: a lit brake lamp has intensity 1 and a lens glow of 0.1.
  auto lens = [&](const char* name) {
    return trailer->transform()
        .find(std::string(name) + "/Glow")
        ->object()
        .getComponent<platform::MeshRenderer>()
        ->material()
        ->getFloat("_Intensity");
  };
  EXPECT_FLOAT_EQ(lens("BrakeLampL"), 0.1f) << "the lit lamp's lens glows";
  EXPECT_FLOAT_EQ(lens("ReverseLampL"), 0.0f);
  EXPECT_FLOAT_EQ(ownBrake->intensity, ownBefore) << "the car's own first lamps stay as they were";
}

TEST_F(TrailerHitch, BackingUpTheRuleSteersTheTrailerOntoALineBehindIt) {
  backUp();
  ASSERT_TRUE(trailer->getComponent<Trailer>()->isActive);
  controller->canControll = true;
  controller->Move(1, 0, false);
  frames(150);
  // Braking ends once the speed falls to 0.05 m/s, because the same negative input drives the car
  // backwards from a standstill. The loop gives up after 240 frames.
  for (int i = 0; i < 240 && body->velocity().length() > 0.05f; ++i) {
    controller->Move(-1, 0, false);  // the brake
    frames(1);
  }
  // A line 1 m to the right of the trailer, 25 m back.
  const Vec3 start = trailer->transform().position();
  // The line runs 30 m back although the run ends at 25 m, so the steering rule still has 5 m of
  // line ahead of it at the finish.
  const std::vector<Vec3> line = {{start.x + 1, 0, start.z}, {start.x + 1, 0, start.z - 30}};
  auto hitchAngle = [&] {
    // DeltaAngle takes the short way round, so headings of 359 and 1 degrees give 2 and not 358.
    return std::fabs(platform::DeltaAngle(car->transform().eulerAngles().y,
                                          trailer->transform().eulerAngles().y));
  };
  float worst = 0;
  for (int i = 0; i < 60 * 30 && trailer->transform().position().z > start.z - 25; ++i) {
    float steer = 0;
    ASSERT_TRUE(carpark::trailerReverseSteer(*controller, line, steer));
    // Signed speed along the car's nose, negative when backing. At -1.0 the car still gets -0.6,
    // and at -1.6 it gets zero and coasts, which holds it near 1.5 m/s. The 25 m then take about
    // 17 s of the 30 s allowed.
    const float speed = Vec3::dot(body->velocity(), car->transform().forward());
    controller->Move(speed > -1.5f ? -0.6f : 0.0f, steer, false);
    frames(1);
    worst = std::max(worst, hitchAngle());
  }
  EXPECT_LT(trailer->transform().position().z, start.z - 24.0f) << "backed all the way";
  EXPECT_NEAR(trailer->transform().position().x, start.x + 1, 0.3f) << "on the line";
  EXPECT_LT(hitchAngle(), 6.0f) << "straight behind the car";
  EXPECT_LT(worst, 40.0f) << "never near a jack-knife";
}

// Runs the same trailer twice, first falling freely and then standing on ground. Torque must stay
// zero until isActive is set, and even then it appears only in the pass where the wheels touch
// something.
TEST(TrailerWheels, OnlyGroundedWheelsOfAHitchedTrailerGetTorque) {
  for (bool ground : {false, true}) {
    testsupport::World world;
    if (ground) {
      SceneObject& g = world.create("Ground");
      g.transform().setPosition({0, -0.5f, 0});
      g.transform().setLocalScale({20, 1, 20});
      g.addComponent<platform::BoxCollider>();
    }
    SceneObject& t = world.create("Trailer");
    t.transform().setPosition({0, 0.2f, 0});
    auto& body = t.addComponent<platform::RigidBody>();
    body.mass = 300;
    body.freezeRotation = true;  // two wheels in a line: kept from tipping onto its nose
    t.addComponent<platform::BoxCollider>().center = {0, 0.6f, 0};
    auto& running = t.addComponent<Trailer>();
    for (float x : {-0.9f, 0.9f}) {
      SceneObject& w = world.create("Wheel", &t);
      w.transform().setLocalPosition({x, 0.5f, 0});
      // Collider and mesh are added in pairs, so the same index in both lists means the same
      // wheel. The last check relies on this when it compares mesh 1 with the pose of collider 1.
      running.Wheel_Colliders.emplace_back(&w.addComponent<platform::WheelCollider>());
      running.Wheel_Transforms.emplace_back(&world.create("Mesh", &t));
    }
    running.centerOfMass = {0, 0.3f, 0.2f};
    world.frames(2);
    EXPECT_EQ(running.rigid.get(), &body);
    EXPECT_TRUE(body.interpolate);
    EXPECT_FLOAT_EQ(body.centerOfMass().z, 0.2f);
    world.frames(30);
    EXPECT_FLOAT_EQ(running.Wheel_Colliders[0]->motorTorque, 0.0f) << "not hitched";
    running.isActive = true;
    world.frames(1);
    EXPECT_EQ(running.Wheel_Colliders[0]->isGrounded(), ground);
    EXPECT_FLOAT_EQ(running.Wheel_Colliders[0]->motorTorque, ground ? 0.5f : 0.0f) << ground;
    Vec3 pos;
    platform::Quat rot;
    running.Wheel_Colliders[1]->getWorldPose(pos, rot);
    EXPECT_LT(Vec3::distance(running.Wheel_Transforms[1]->transform().position(), pos), 1e-4f);
  }
}

// The zone reaches from z = -5 to 5 and the car's two boxes are centred 1.5 m either side of its
// origin. Each visit places the car fully inside, then half out, then clear, and the second visit
// shows that leaving restores everything that entering needs.
TEST(TrailerCameraZone, LocksWhileAnyOfTheCarsCollidersIsInsideAndSurvivesASecondVisit) {
  testsupport::World world;
  platform::Scene& s = world.scene();
  CameraManager& cams = addCameras(s, 3);
  SceneObject& zone = s.createObject("Zone");
  zone.transform().setPosition({0, 1, 0});
  auto& volume = zone.addComponent<platform::BoxCollider>();
  volume.isTrigger = true;
  volume.size = {10, 2, 10};
  auto& lock = zone.addComponent<TrailerCamera>();
  lock.cameraIndex = 2;
  SceneObject& arrow = s.createObject("Arrow");
  SceneObject& markers = s.createObject("Markers");
  lock.helpArrow = &arrow;
  lock.checkPoints = &markers;
  // A car of two boxes 3 m apart, moved by hand.
  SceneObject& car = s.createObject("Car");
  car.setTag("Player");
  car.transform().setPosition({0, 1, -20});
  car.addComponent<platform::RigidBody>().isKinematic = true;
  car.addComponent<platform::BoxCollider>().center = {0, 0, 1.5f};
  car.addComponent<platform::BoxCollider>().center = {0, 0, -1.5f};
  world.frames(2);
  EXPECT_FALSE(markers.activeSelf()) << "hidden until the car comes";
  EXPECT_EQ(lock.manager.get(), &cams);
  auto shown = [&](int i) {
    return s.find("Cam" + std::to_string(i))->getComponent<platform::Camera>()->enabled();
  };

  for (int visit = 0; visit < 2; ++visit) {
    car.transform().setPosition({0, 1, 0});
    world.frames(3);
    EXPECT_TRUE(shown(2)) << visit;
    EXPECT_FALSE(cams.canChangeCamera) << visit;
    EXPECT_TRUE(markers.activeSelf()) << visit;
    EXPECT_EQ(s.find("Arrow"), nullptr) << visit;
    // Asking for the next camera while the zone holds the lock must leave camera 2 showing.
    cams.NextCam();
    EXPECT_TRUE(shown(2)) << "locked";

    // The rear box is centred at 6.4 - 1.5 = 4.9, just inside the edge at 5, while the front one
    // at 7.9 has left. One collider leaving must therefore not release the lock.
    car.transform().setPosition({0, 1, 6.4f});  // the rear box is still inside
    world.frames(3);
    EXPECT_TRUE(lock.carInside()) << visit;
    EXPECT_FALSE(cams.canChangeCamera) << visit;

    // The boxes are now at 18.5 and 21.5, both outside, so the lock opens and camera 0 returns.
    car.transform().setPosition({0, 1, 20});
    world.frames(3);
    EXPECT_FALSE(lock.carInside()) << visit;
    EXPECT_TRUE(shown(0)) << visit;
    EXPECT_TRUE(cams.canChangeCamera) << visit;
  }
}
