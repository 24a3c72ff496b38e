/*
 * Checks how the camera components decide what the player sees. Each test builds a small world,
 * sets public fields, runs a frame so the components start, then calls a switching method and
 * reads the result. The manager turns single Camera components on and off, while the switch
 * activates and deactivates whole objects; both keep an index that wraps round. The menu camera
 * acts on the scene's name, and the garage camera moves a little further toward its viewpoint with
 * every frame. Fields that start-up reads must be set before that first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CameraManager.h"
#include "camera/CameraSwitch.h"
#include "camera/GarageCamera.h"
#include "camera/MenuCamera.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "support/World.h"

using namespace carpark;
using platform::Camera;

namespace {

// Three named cameras and a manager over them, started (the list is built at the end of
// the first frame).
struct ThreeCameras : ::testing::Test {
  testsupport::World world;
  // Borrowed pointers in the order of camerasName, so an index here matches an index in the
  // manager. The objects live in the world.
  std::vector<Camera*> cams;
  CameraManager* manager = nullptr;

  void SetUp() override {
    for (const char* name : {"Chase", "Far", "Top"})
      cams.push_back(&world.create(name).addComponent<Camera>());
    manager = &world.create("Controls").addComponent<CameraManager>();
    manager->camerasName = {"Chase", "Far", "Top"};
  }
  // SetUp() stops short of running a frame, because the manager reads CameraID when it starts.
  // Setting it here lets each test choose the first camera.
  void start(int cameraId = 0) {
    manager->CameraID = cameraId;
    world.frames(1);
  }
  // Gives the index of the enabled camera, or -1 when none is on. A second enabled camera is
  // reported as a failure, so every call also checks that at most one is on.
  int enabledCamera() const {
    int found = -1;
    for (size_t i = 0; i < cams.size(); ++i)
      if (cams[i]->enabled()) {
        EXPECT_EQ(found, -1) << "more than one camera enabled";
        found = static_cast<int>(i);
      }
    return found;
  }
};

}  // namespace

TEST_F(ThreeCameras, StartShowsTheChosenCameraAndUnlocks) {
  // The lock is closed until the list exists, so no switch can run on an empty list.
  EXPECT_FALSE(manager->canChangeCamera);
  start(1);
  EXPECT_TRUE(manager->canChangeCamera);
  ASSERT_EQ(manager->Cams.size(), 3u);
  EXPECT_EQ(manager->Cams[2].get(), cams[2]);
  EXPECT_EQ(enabledCamera(), 1);
}

TEST_F(ThreeCameras, NextCamCyclesAndWrapsFromTheLastToZero) {
  start(0);
  manager->NextCam();
  EXPECT_EQ(manager->CameraID, 1);
  EXPECT_EQ(enabledCamera(), 1);
  manager->NextCam();
  EXPECT_EQ(manager->CameraID, 2);
  manager->NextCam();
  EXPECT_EQ(manager->CameraID, 0);
  EXPECT_EQ(enabledCamera(), 0);
}

TEST_F(ThreeCameras, NoSwitchWhileLocked) {
  // Starting on the last camera means a switch that slipped past the lock would show up as a wrap
  // to 0.
  start(2);
  manager->canChangeCamera = false;
  manager->NextCam();
  EXPECT_EQ(manager->CameraID, 2);
  EXPECT_EQ(enabledCamera(), 2);
}

TEST_F(ThreeCameras, ActivateCamIgnoresTheLockAndLeavesCameraId) {
  start(0);
  manager->canChangeCamera = false;
  manager->ActivateCam(1);
  EXPECT_EQ(enabledCamera(), 1);
  EXPECT_EQ(manager->CameraID, 0);
  // Unlocked again, the next camera counts from CameraID, not from the one activated.
  manager->canChangeCamera = true;
  // Counting goes 0 + 1 = 1, the camera that is already on; counting from the activated one would
  // have given 2.
  manager->NextCam();
  EXPECT_EQ(manager->CameraID, 1);
  EXPECT_EQ(enabledCamera(), 1);
}

TEST_F(ThreeCameras, ABadIndexKeepsTheCurrentCameraOn) {
  start(0);
  // One index lies past the end and one before the start. The check must come before the current
  // camera is turned off, or the screen would be left without one.
  manager->ActivateCam(7);
  manager->ActivateCam(-1);
  EXPECT_EQ(enabledCamera(), 0);
  EXPECT_TRUE(world.log().contains("no camera 7"));
}

TEST(CameraManager, ANameWithoutAnActiveCameraIsLoggedAndSkipped) {
  testsupport::World world;
  Camera& only = world.create("Chase").addComponent<Camera>();
  // The object exists and has a camera, but it is inactive when the list is built, so the lookup
  // by name passes over it.
  world.create("Hidden").addComponent<Camera>().object().setActive(false);
  auto& manager = world.create("Controls").addComponent<CameraManager>();
  manager.camerasName = {"Chase", "Hidden"};
  world.frames(1);
  EXPECT_TRUE(world.log().contains("no active camera named 'Hidden'"));
  manager.NextCam();  // camera 1 is missing: nothing is switched off
  EXPECT_TRUE(only.enabled());
}

TEST(CameraSwitch, CyclesWholeObjectsWithTheMainCameraFirst) {
  testsupport::World world;
  platform::SceneObject& main = world.create("Main Camera");
  platform::SceneObject& second = world.create("Second");
  platform::SceneObject& placeholder = world.create("Placeholder");
  auto& sw = world.create("Switch").addComponent<CameraSwitch>();
  // Slot 0 is filled with the wrong object on purpose: start-up replaces it with the object named
  // "Main Camera", whatever was there.
  sw.cameras = {&placeholder, &second};
  world.frames(1);
  EXPECT_EQ(sw.cameras[0].get(), &main);
  sw.NextCamera();
  EXPECT_EQ(sw.currentCamera, 1);
  EXPECT_FALSE(main.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  sw.NextCamera();
  EXPECT_EQ(sw.currentCamera, 0);
  EXPECT_TRUE(main.activeSelf());
  EXPECT_FALSE(second.activeSelf());
}

TEST(MenuCamera, HidesItselfOnlyInGarageScenes) {
  // The second name shows that "Garage" may stand anywhere in the scene's name; it need not be the
  // whole of it.
  for (const auto& [sceneName, shown] : std::vector<std::pair<std::string, bool>>{
           {"Garage", false}, {"MyGarage2", false}, {"Menu", true}}) {
    testsupport::World world;
    // The scene is registered and loaded under its name because the component decides by that name
    // when it starts.
    world.engine().registerScene(sceneName, [](platform::Scene& scene) {
      scene.createObject("Camera").addComponent<MenuCamera>();
    });
    ASSERT_TRUE(world.engine().loadSceneNow(sceneName));
    world.frames(1);
    // The second argument includes inactive objects; without it the hidden camera would not be
    // found and the test would stop at the null check.
    platform::SceneObject* cam = world.scene().find("Camera", true);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->activeSelf(), shown) << sceneName;
  }
}

TEST(GarageCamera, GlidesTowardTheChosenViewpointLookingAtTheCar) {
  testsupport::World world;
  platform::SceneObject& car = world.create("Car");
  platform::SceneObject& a = world.create("A");
  a.transform().setPosition({10, 0, 0});
  platform::SceneObject& b = world.create("B");
  b.transform().setPosition({0, 0, 10});
  platform::SceneObject& camObject = world.create("GarageCam");
  camObject.transform().setPosition({0, 0, -10});
  auto& cam = camObject.addComponent<GarageCamera>();
  cam.target = &car;
  cam.points = {&a, &b};
  // The first frame takes points[0] as the viewpoint without any call to SwitchTarget().
  world.frames(1);
  EXPECT_EQ(cam.currentTarget.get(), &a);
  // Each frame covers 0.3 x 1/60 of the remaining way.
  const platform::Vec3 before = camObject.transform().position();
  world.frames(1);
  const platform::Vec3 after = camObject.transform().position();
  // The share per frame is 0.3 / 60 = 0.005, so from x = 0 toward x = 10 a step would be 0.05. The
  // steps shrink as the way left gets shorter.
  EXPECT_NEAR(after.x, before.x + (10 - before.x) * 0.3f / 60.0f, 1e-4f);
  const platform::Vec3 toCar = (car.transform().position() - after).normalized();
  // Two unit vectors have a dot product of 1 when they point the same way; 0.9999 allows under one
  // degree of error.
  EXPECT_GT(platform::Vec3::dot(camObject.transform().forward(), toCar), 0.9999f);
  // The chosen viewpoint changes at once, without a frame; only the movement toward it takes time.
  cam.SwitchTarget(1);
  EXPECT_EQ(cam.currentTarget.get(), &b);
  cam.SwitchTarget(2);  // no such viewpoint: stays on B
  EXPECT_EQ(cam.currentTarget.get(), &b);
}
