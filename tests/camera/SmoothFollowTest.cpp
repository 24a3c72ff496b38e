/*
 * Lets two kinds of follow camera chase a car for a set simulated time and checks where they end
 * up. The fixture creates the car and the camera, then runs one frame, in which the camera finds
 * the car and its body. A test then sets a velocity or rotation and runs one frame to read the
 * damping, or some seconds so that eased values such as height, distance and field of view can
 * settle. Tests without the fixture cover a world with no car, and the second camera placed behind
 * or in front.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/SmoothFollow.h"
#include "camera/SmoothFollow2.h"
#include "platform/core/Math.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "support/World.h"

using namespace carpark;
using platform::Quat;
using platform::Vec3;

namespace {

// A car (tagged "Player", with a body that keeps whatever velocity it is given) and a
// chase camera that has found it.
struct ChaseCamera : ::testing::Test {
  testsupport::World world;
  platform::SceneObject* car = nullptr;
  platform::RigidBody* body = nullptr;
  platform::Camera* cam = nullptr;
  SmoothFollow* follow = nullptr;

  void SetUp() override {
    car = &world.create("Car");
    car->setTag("Player");
    body = &car->addComponent<platform::RigidBody>();
    // With gravity the car would fall, and the camera heights expected below assume that it stays
    // at y = 0.
    body->useGravity = false;
    platform::SceneObject& camObject = world.create("Main Camera");
    camObject.transform().setPosition({0, 5, -10});
    cam = &camObject.addComponent<platform::Camera>();
    follow = &camObject.addComponent<SmoothFollow>();
    world.frames(1);
  }
  // Read back within 0 to 360, so tests compare it through DeltaAngle, which treats 359.9 and 0 as
  // neighbours.
  float cameraHeading() const { return follow->transform().eulerAngles().y; }
};

}  // namespace

TEST_F(ChaseCamera, FindsTheCarAndItsBodyAfterTheFirstFrame) {
  EXPECT_EQ(follow->target.get(), car);
  EXPECT_EQ(follow->carRigidBody.get(), body);
  EXPECT_EQ(follow->currentCamera.get(), cam);
}

TEST_F(ChaseCamera, FieldOfViewClampsAt74At100Mph) {
  body->setVelocity({0, 0, 100.0f / platform::kMsToMph});
  world.seconds(1);
  EXPECT_NEAR(follow->speed, 100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 74.0f);
}

TEST_F(ChaseCamera, AtRestTheHeadingStaysWhileHeightAndViewEaseBack) {
  car->transform().setRotation(Quat::euler(0, 90, 0));
  // Height 1 and a view of 70 are both off their resting values of 5 and 60, so each has some way
  // to ease back.
  follow->transform().setPosition({0, 1, -10});
  cam->fieldOfView = 70;
  world.frames(1);
  // With no damping the camera does not swing round, although the car has been turned by 90
  // degrees.
  EXPECT_FLOAT_EQ(follow->rotationDamping, 0.0f);
  world.seconds(3);
  EXPECT_NEAR(std::fabs(platform::DeltaAngle(cameraHeading(), 0.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(follow->transform().position().y, 5.0f, 0.05f);
  EXPECT_NEAR(cam->fieldOfView, 60.0f, 1e-3f);
  // Still 10 m from the pivot horizontally, looking at it.
  Vec3 flat = follow->transform().position();
  flat.y = 0;
  EXPECT_NEAR(flat.length(), 10.0f, 1e-3f);
}

TEST_F(ChaseCamera, SwingsBehindAMovingCar) {
  car->transform().setRotation(Quat::euler(0, 90, 0));
  body->setVelocity({20, 0, 0});  // 20 m/s: full damping of 3
  world.frames(1);
  EXPECT_FLOAT_EQ(follow->rotationDamping, 3.0f);
  world.seconds(3);
  EXPECT_NEAR(platform::DeltaAngle(cameraHeading(), 90.0f), 0.0f, 1.0f);
  // The car covers about 60 m in these three seconds, so only the offset from it is meaningful. It
  // faces +x, which puts the camera at -10 on that axis.
  const Vec3 p = follow->transform().position() - car->transform().position();
  EXPECT_NEAR(p.x, -10.0f, 0.2f);
  EXPECT_NEAR(p.z, 0.0f, 0.2f);
}

TEST_F(ChaseCamera, DampingRisesLinearlyWithSpeed) {
  body->setVelocity({0, 0, 40.0f / 9.0f});  // a third of 13.3 m/s
  world.frames(1);
  // Damping is 3 x speed / 13.33 up to a cap of 3, so 4.44 m/s gives 1, while the 20 m/s of the
  // test above reaches the cap.
  EXPECT_NEAR(follow->rotationDamping, 1.0f, 1e-4f);
}

TEST_F(ChaseCamera, PullsBackWhileATrailerIsHitchedAndComesBackAfter) {
  // A trailer standing by with its joint free, then holding the car, then let go again.
  platform::SceneObject& trailer = world.create("Trailer");
  trailer.setTag("Trailer");
  trailer.transform().setPosition({0, 0, -4});
  auto& trailerBody = trailer.addComponent<platform::RigidBody>();
  trailerBody.useGravity = false;
  auto& joint = trailer.addComponent<platform::ConfigurableJoint>();
  // Height is left out because hitching a trailer raises the camera as well as moving it back.
  auto flatDistance = [&] {
    Vec3 d = follow->transform().position() - car->transform().position();
    d.y = 0;
    return d.length();
  };
  // The tagged trailer is already present here, so its presence alone must not move the camera;
  // only the joint's connected body does.
  world.seconds(4);
  EXPECT_NEAR(flatDistance(), 10.0f, 0.05f);  // not hitched: the usual distance
  joint.setConnectedBody(body);
  world.seconds(4);
  EXPECT_NEAR(flatDistance(), 10.0f + follow->trailerDistance, 0.05f);
  EXPECT_NEAR(follow->transform().position().y, 5.0f + follow->trailerHeight, 0.05f);
  joint.setConnectedBody(nullptr);
  world.seconds(4);
  EXPECT_NEAR(flatDistance(), 10.0f, 0.05f);
}

TEST(SmoothFollow, WaitsQuietlyWhileThereIsNoCar) {
  testsupport::World world;
  platform::SceneObject& camObject = world.create("Main Camera");
  camObject.transform().setPosition({1, 2, 3});
  camObject.addComponent<platform::Camera>();
  camObject.addComponent<SmoothFollow>();
  world.frames(10);
  EXPECT_EQ(camObject.transform().position(), Vec3(1, 2, 3));
}

TEST(SmoothFollow2, SitsBehindOrInFrontLookingAtTheCar) {
  for (bool behind : {true, false}) {
    // A fresh world for each side, so the second camera does not start from where the first one
    // settled.
    testsupport::World world;
    platform::SceneObject& car = world.create("Car");
    car.setTag("Player");
    car.transform().setPosition({5, 0, 5});
    platform::SceneObject& camObject = world.create("Cam");
    auto& follow = camObject.addComponent<SmoothFollow2>();
    follow.followBehind = behind;
    world.seconds(5);
    const Vec3 p = camObject.transform().position();
    EXPECT_NEAR(p.x, 5.0f, 1e-3f) << behind;
    EXPECT_NEAR(p.y, 3.0f, 1e-3f) << behind;
    // The car is at z = 5 and the camera keeps 3 away: 2 when behind, 8 when in front.
    EXPECT_NEAR(p.z, behind ? 2.0f : 8.0f, 1e-3f) << behind;
    const Vec3 toCar = (car.transform().position() - p).normalized();
    EXPECT_GT(Vec3::dot(camObject.transform().forward(), toCar), 0.999f) << behind;
  }
}
