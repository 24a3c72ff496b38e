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

namespace {

TEST_F(CameraTest, SetMatricesWinUntilResetAndMoveTheEye) {
  Mat4 elsewhere = Mat4::view({0, 10, 0}, Quat::identity());
  cam->setWorldToCameraMatrix(elsewhere);
  EXPECT_NEAR(cam->eyePosition().y, 10.0f, 1e-4);
  EXPECT_NEAR(cam->viewDirection().z, 1.0f, 1e-4);
  EXPECT_NEAR(cam->worldToScreenPoint({0, 10, 5}).x, 400, 1e-2);
  cam->resetWorldToCameraMatrix();
  EXPECT_EQ(cam->eyePosition(), Vec3(1, 2, 3));
  Mat4 flat = Mat4::orthographic(-1, 1, -1, 1, 0.1f, 10);
  cam->setProjectionMatrix(flat);
  EXPECT_EQ(cam->projectionMatrix().m[0], flat.m[0]);
  cam->resetProjectionMatrix();
  EXPECT_NE(cam->projectionMatrix().m[0], flat.m[0]);
}

// Clip-space test of a world point: inside the volume on all three axes.
bool insideClip(const Mat4& projection, const Mat4& view, Vec3 p) {
  Mat4 m = projection * view;
  float c[4];
  for (int r = 0; r < 4; ++r)
    c[r] = m.at(r, 0) * p.x + m.at(r, 1) * p.y + m.at(r, 2) * p.z + m.at(r, 3);
  return std::fabs(c[0]) <= c[3] && std::fabs(c[1]) <= c[3] && std::fabs(c[2]) <= c[3];
}

TEST_F(CameraTest, AnObliqueNearPlaneCutsAwayWhatIsBehindIt) {
  // The camera looks along +x from x = 1; cut at the plane x = 6 (eye-space z = -5), keeping
  // what is beyond it.
  std::array<float, 4> plane = {0, 0, -1, -5};
  Mat4 oblique = cam->calculateObliqueMatrix(plane);
  Mat4 view = cam->worldToCameraMatrix();
  EXPECT_TRUE(insideClip(cam->projectionMatrix(), view, {4, 2, 3}));
  EXPECT_FALSE(insideClip(oblique, view, {4, 2, 3}));  // before the plane
  EXPECT_TRUE(insideClip(oblique, view, {9, 2, 3}));   // beyond it
}

TEST_F(CameraTest, CopyFromTakesTheSettingsAndThePose) {
  cam->fieldOfView = 35;
  cam->cullingMask = 5;
  cam->clearFlags = CameraClear::Depth;
  cam->setWorldToCameraMatrix(Mat4::identity());
  SceneObject& o = world.create("Copy");
  Camera& copy = o.addComponent<Camera>();
  copy.copyFrom(*cam);
  EXPECT_EQ(copy.fieldOfView, 35);
  EXPECT_EQ(copy.cullingMask, 5);
  EXPECT_EQ(copy.clearFlags, CameraClear::Depth);
  EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(copy.eyePosition(), Vec3(1, 2, 3));  // custom matrices are not copied
}

TEST_F(CameraTest, OrthographicShowsItsSizeAboveAndBelow) {
  cam->orthographic = true;
  cam->orthographicSize = 2;
  EXPECT_NEAR(cam->worldToViewportPoint({50, 4, 3}).y, 1.0f, 1e-4);  // 2 m above the centre
  EXPECT_NEAR(cam->worldToViewportPoint({5, 4, 3}).y, 1.0f, 1e-4);   // at any distance
}

}  // namespace
