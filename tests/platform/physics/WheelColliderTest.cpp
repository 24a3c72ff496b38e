/*
 * Checks the wheel model by driving a four-wheeled test car: holding on a slope, pulling away,
 * braking, cornering, sliding, and coping with bad settings. Tests set torque, brake and steer on
 * the car, let the world run, then read body speed, ground hits and wheel poses. Most let the car
 * settle on its springs first, since grip depends on the load the suspension carries. The last
 * test evaluates the friction curve by itself, with no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"

using namespace platform;
using namespace physicstest;

namespace {

// Gives zero for a wheel in the air, so it cannot raise a peak taken over many frames, and drops
// the sign so that slides to either side count alike.
float sidewaysSlipOf(const WheelCollider& w) {
  WheelHit hit;
  return w.getGroundHit(hit) ? std::fabs(hit.sidewaysSlip) : 0.0f;
}

}  // namespace

TEST(WheelCollider, ParkedCarHoldsStillWithTheBrakeOn) {
  for (float slope : {0.0f, 10.0f}) {
    SCOPED_TRACE(slope);
    testsupport::World w;
    addGround(w, -slope);  // the car faces uphill
    // Tilted by the same angle as the ground, so all four wheels touch down together.
    TestCar car = addCar(w, {0, 0, 0}, Quat::euler(-slope, 0, 0));
    car.setBrake(300);
    w.seconds(1.0);  // settle on the springs
    for (auto* wheel : car.wheels) EXPECT_TRUE(wheel->isGrounded());
    const Vec3 start = car.position();
    w.seconds(9.0);
    const Vec3 late = car.position();
    w.seconds(1.0);
    EXPECT_LT(Vec3::distance(start, car.position()), 0.01f);
    // No jitter: the last second is as still as can be.
    EXPECT_LT(Vec3::distance(late, car.position()), 0.001f);
    EXPECT_LT(car.speed(), 0.01f);
  }
}

TEST(WheelCollider, FullThrottlePassesThirtyMilesAnHour) {
  testsupport::World w;
  addGround(w);
  TestCar car = addCar(w);
  w.seconds(0.5);
  car.setMotor(1400);
  double t = 0;
  // 13.4 m/s is 30 miles an hour. The cap of 15 s ends the loop if the car never gets there.
  while (car.body->velocity().z < 13.4f && t < 15.0) {
    w.seconds(0.1);
    t += 0.1;
  }
  EXPECT_GT(car.body->velocity().z, 13.4f);
  EXPECT_LT(t, 8.0);
  // Straight ahead: it kept its line and sat level.
  EXPECT_LT(std::fabs(car.position().x), 0.2f);
  // With wheels of 0.35 m, rolling at 13.4 m/s is about 366 rpm, so the driven wheel must really
  // be turning with the road.
  EXPECT_GT(car.wheels[2]->rpm(), 300.0f);
}

TEST(WheelCollider, BrakesStopTheCar) {
  testsupport::World w;
  addGround(w);
  TestCar car = addCar(w);
  car.body->setVelocity({0, 0, 15});
  w.seconds(0.2);
  car.setBrake(1500);
  w.seconds(5.0);
  EXPECT_LT(car.speed(), 0.05f);
  // About 3 m are gone before the brakes come on, so stopping by 40 m takes a mean deceleration of
  // some 3 m/s2.
  EXPECT_LT(car.position().z, 40.0f);
}

TEST(WheelCollider, SidewaysSlipTellsDrivingFromSliding) {
  testsupport::World w;
  addGround(w);
  TestCar car = addCar(w);
  w.seconds(0.5);
  car.setMotor(1000);
  float straight = 0;
  while (car.body->velocity().z < 15.0f) {
    w.frames(1);
    // Takes the worst wheel in any frame: one brief slip is enough to fail.
    for (auto* wheel : car.wheels) straight = std::max(straight, sidewaysSlipOf(*wheel));
  }
  EXPECT_LT(straight, 0.01f);

  // An ordinary bend (a third of the grip) is still driving, not sliding.
  car.setMotor(0);
  car.setSteer(5);
  w.seconds(1.0);  // into the bend
  float bend = 0;
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    for (auto* wheel : car.wheels) bend = std::max(bend, sidewaysSlipOf(*wheel));
  }
  EXPECT_LT(bend, 0.01f);
  EXPECT_GT(car.speed(), 10.0f);

  car.setMotor(0);
  car.setSteer(30);
  float turning = 0;
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    for (auto* wheel : car.wheels) turning = std::max(turning, sidewaysSlipOf(*wheel));
  }
  EXPECT_GT(turning, 0.07f);
  EXPECT_GT(car.position().x, 0.5f);  // positive steer turns right
}

TEST(WheelCollider, HandbrakeMakesTheRearSlide) {
  testsupport::World w;
  addGround(w);
  TestCar car = addCar(w);
  car.body->setVelocity({0, 0, 15});
  w.seconds(0.3);
  car.setSteer(10);
  // Wheels 2 and 3 are the rear pair. Braking only these uses up their grip along the road,
  // leaving little to hold the tail sideways in the turn.
  car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = 5000;
  float rear = 0;
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    rear = std::max(rear, sidewaysSlipOf(*car.wheels[2]));
  }
  EXPECT_EQ(car.wheels[2]->rpm(), 0.0f);  // locked
  EXPECT_GT(rear, 0.07f);
}

TEST(WheelCollider, CastsIgnoreTriggersAndTheCarsOwnColliders) {
  testsupport::World w;
  addGround(w);
  // A flat trigger volume right under the car, inside the wheels' reach.
  SceneObject& zone = w.create("Zone");
  zone.transform().setPosition({0, 0.1f, 0});
  auto& box = zone.addComponent<BoxCollider>();
  box.size = {10, 0.2f, 10};
  box.isTrigger = true;
  TestCar car = addCar(w);
  // A collider on a child of the car, right where the wheels cast.
  SceneObject& skirt = w.create("Skirt", car.root);
  skirt.addComponent<BoxCollider>().size = {2.0f, 0.05f, 4.0f};
  skirt.transform().setLocalPosition({0, -0.2f, 0});
  w.seconds(1.0);
  for (auto* wheel : car.wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->getGroundHit(hit));
    // A cast stopped by the trigger would report its top at 0.2, and one stopped by the skirt a
    // point above the ground too.
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_EQ(&hit.collider->object(), w.scene().find("Ground"));
    // Each wheel carries a quarter of the weight: 1500 x 9.81 / 4 is about 3679 N.
    EXPECT_NEAR(hit.force, 1500 * 9.81f / 4, 150.0f);
  }
}

TEST(WheelCollider, WorldPoseFollowsSuspensionSteerAndSpin) {
  testsupport::World w;
  addGround(w);
  TestCar car = addCar(w);
  w.seconds(1.0);
  Vec3 pos;
  Quat rot;
  car.wheels[0]->getWorldPose(pos, rot);
  // At rest the spring sits at its target: hub 0.15 m below the mount, on the ground.
  EXPECT_NEAR(car.wheels[0]->compression(), 0.15f, 0.02f);
  // Equal to the wheel's radius, so the tyre just touches the ground at y = 0.
  EXPECT_NEAR(pos.y, 0.35f, 0.02f);
  car.setSteer(20);
  w.frames(1);
  car.wheels[0]->getWorldPose(pos, rot);
  // The car is parked, so there is no spin to tip the wheel's forward axis and the angle is the
  // steer alone.
  EXPECT_NEAR(Vec3::angle(rot * Vec3::forward(), Vec3::forward()), 20.0f, 0.5f);
}

TEST(WheelCollider, BadNumbersAreSafe) {
  testsupport::World w;
  addGround(w);
  TestCar car = addCar(w);
  // One different bad value for each wheel; a single NaN force would spread through the shared
  // body to its position.
  car.wheels[0]->radius = -1;
  car.wheels[1]->suspensionSpring = NAN;
  car.wheels[2]->motorTorque = INFINITY;
  car.wheels[3]->mass = 0;
  w.seconds(2.0);
  EXPECT_TRUE(finite(car.position()));
  EXPECT_TRUE(finite(car.body->velocity()));
}

TEST(WheelCollider, LightBodyOnStiffSpringsSettles) {
  testsupport::World w;
  addGround(w);
  TestCar cart = addCar(w);
  // On so little mass, a damper force applied over a whole step can more than reverse the motion
  // and make the cart bounce ever higher.
  cart.body->mass = 8;  // default springs and dampers are made for a car
  cart.setBrake(50);
  w.seconds(3.0);
  EXPECT_TRUE(finite(cart.position()));
  EXPECT_LT(cart.speed(), 0.01f);
  for (auto* wheel : cart.wheels) EXPECT_TRUE(wheel->isGrounded());
}

TEST(WheelFrictionCurve, RisesToTheExtremumThenSettlesOnTheAsymptote) {
  // Peak 1.0 at slip 0.4, then down to 0.5 from slip 0.8 on, all scaled by 2: hence 2.0 at the
  // peak and 1.0 on the tail.
  WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  EXPECT_FLOAT_EQ(c.evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.evaluate(0.4f), 2.0f);
  EXPECT_FLOAT_EQ(c.evaluate(-0.4f), 2.0f);
  EXPECT_FLOAT_EQ(c.evaluate(0.8f), 1.0f);
  EXPECT_FLOAT_EQ(c.evaluate(5.0f), 1.0f);
  // A straight line from zero to the peak would give exactly 1.0 here.
  EXPECT_GT(c.evaluate(0.2f), 1.0f);  // concave on the way up
  EXPECT_GT(c.evaluate(0.5f), c.evaluate(0.7f));
}
