// Camera maths: projection of world points to the screen and rays back into the world.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/World.h"

using namespace platform;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::of(world.engine()) = Screen{800, 400, false};
    SceneObject& o = world.create("Camera");
    o.transform().setPosition({1, 2, 3});
    o.transform().setEulerAngles({0, 90, 0});  // looking along +x
    cam = &o.addComponent<Camera>();
  }
  testsupport::World world;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, APointAheadLandsInTheCentreAtItsDistance) {
  Vec3 p = cam->worldToScreenPoint({11, 2, 3});
  EXPECT_NEAR(p.x, 400, 1e-3);
  EXPECT_NEAR(p.y, 200, 1e-3);
  EXPECT_NEAR(p.z, 10, 1e-4);
  // Up is up on the screen, and the camera's right (world -z here) is right.
  EXPECT_GT(cam->worldToScreenPoint({11, 3, 3}).y, 200);
  EXPECT_GT(cam->worldToScreenPoint({11, 2, 2}).x, 400);
  EXPECT_LT(cam->worldToScreenPoint({-9, 2, 3}).z, 0);  // behind
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndTheAspectFollowsTheScreen) {
  cam->fieldOfView = 90;
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // At 90 degrees a point as far up as it is ahead sits on the top edge.
  EXPECT_NEAR(cam->worldToViewportPoint({11, 12, 3}).y, 1.0f, 1e-4);
}

TEST_F(CameraTest, RaysGoFromTheNearPlaneThroughThePixel) {
  Ray centre = cam->screenPointToRay({400, 200});
  EXPECT_NEAR(centre.direction.x, 1.0f, 1e-4);
  EXPECT_NEAR(centre.origin.x, 1.0f + cam->nearClipPlane, 1e-3);
  Ray corner = cam->viewportPointToRay({1, 1});
  Vec3 back = cam->worldToViewportPoint(corner.getPoint(50));
  EXPECT_NEAR(back.x, 1.0f, 1e-3);
  EXPECT_NEAR(back.y, 1.0f, 1e-3);
}

TEST_F(CameraTest, OddSettingsStayUsable) {
  cam->fieldOfView = 0;
  cam->nearClipPlane = -1;
  cam->farClipPlane = -5;
  Mat4 p = cam->projectionMatrix();
  for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
  EXPECT_FALSE(cam->drawsLayer(32));
  EXPECT_FALSE(cam->drawsLayer(-1));
  EXPECT_TRUE(cam->drawsLayer(31));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(world.scene()), nullptr);
  cam->object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(world.scene()), cam);
  cam->setEnabled(false);
  EXPECT_EQ(Camera::main(world.scene()), nullptr);
}

}  // namespace
