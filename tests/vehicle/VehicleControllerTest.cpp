/*
 * Drives the fixture's car and checks the torques, drag, steer angles, lamps and gears that
 * result. Some tests set the body's velocity and step frames, so the controller works out
 * currentSpeed itself; others write currentSpeed and call VehicleEngine directly, so no frame can
 * replace the value before the check. Input given to Move stays in force over later frames. Pedals
 * and steering reach the wheels once canControll is set.
 */
#include <cmath>

#include "VehicleFixture.h"
#include "platform/core/SceneObject.h"

using namespace vehicletest;
using carpark::VehicleController2017;

namespace {

float rearMotor(const Rig& r) {
  return r.wheels[2]->motorTorque;
}

}  // namespace

TEST_F(VehicleTest, ReversePedalWhileRollingForwardBrakesThenReverses) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  c.canControll = true;
  setSpeedMph(r, 10);
  frames(2);
  c.Move(-1, 0, false);
  frames(1);
  EXPECT_FALSE(c.reversing);
  EXPECT_FLOAT_EQ(r.wheels[0]->brakeTorque, 1400);
  EXPECT_FLOAT_EQ(r.wheels[1]->brakeTorque, 1400);
  EXPECT_FLOAT_EQ(r.wheels[2]->brakeTorque, 700);
  EXPECT_FLOAT_EQ(r.wheels[3]->brakeTorque, 700);
  EXPECT_LT(rearMotor(r), 0);
  EXPECT_GE(rearMotor(r), -700);
  EXPECT_EQ(r.brakeLamp->intensity, 1);
  EXPECT_EQ(r.reverseLamp->intensity, 0);
  EXPECT_FLOAT_EQ(c.lightMaterial->getFloat("_Intensity"), 0.1f);

  // The pedal is still at -1 from the earlier Move. It now agrees with the motion, so the brakes
  // drop from 1400 and 700 to 0 and the lamps swap.
  setSpeedMph(r, -3);
  frames(2);
  EXPECT_TRUE(c.reversing);
  for (auto* w : r.wheels) EXPECT_EQ(w->brakeTorque, 0);
  EXPECT_EQ(r.brakeLamp->intensity, 0);
  EXPECT_EQ(r.reverseLamp->intensity, 1);
}

TEST_F(VehicleTest, ForwardPedalWhileRollingBackBrakesWithoutReverseLamps) {
  Rig r = loadRig();
  r.controller->canControll = true;
  setSpeedMph(r, -5);
  r.controller->Move(1, 0, false);
  frames(3);
  EXPECT_FLOAT_EQ(r.wheels[0]->brakeTorque, 1400);
  EXPECT_FLOAT_EQ(r.wheels[2]->brakeTorque, 700);
  EXPECT_EQ(r.brakeLamp->intensity, 1);
  EXPECT_EQ(r.reverseLamp->intensity, 0);
}

TEST_F(VehicleTest, HandbrakeWhileReversingShowsReverseLamps) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  c.canControll = true;
  setSpeedMph(r, -5);
  c.Move(1, 0, false);
  frames(3);  // front brakes now hold 1400 from braking against the motion
  // Pedal and motion now agree, which without the handbrake would release all four brakes. The
  // 1400 left on the front wheels shows that the handbrake writes the rear pair only.
  c.Move(-1, 0, true);
  frames(1);
  EXPECT_FLOAT_EQ(r.wheels[2]->brakeTorque, 1400);
  EXPECT_FLOAT_EQ(r.wheels[3]->brakeTorque, 1400);
  EXPECT_FLOAT_EQ(r.wheels[0]->brakeTorque, 1400) << "the handbrake leaves the front alone";
  EXPECT_EQ(r.brakeLamp->intensity, 0);
  EXPECT_EQ(r.reverseLamp->intensity, 1);
  EXPECT_EQ(c.lightMaterial->getFloat("_Intensity"), 0);
}

TEST_F(VehicleTest, ReleasedPedalEngineBrakesAllFourWheels) {
  Rig r = loadRig();
  r.controller->canControll = true;
  // The released band is not symmetric: -0.07 and 0.06 both fall inside it and give 280 on each
  // wheel, while +0.07 below is already outside.
  for (float t : {-0.07f, 0.06f}) {
    r.controller->Move(t, 0, false);
    frames(1);
    for (auto* w : r.wheels) EXPECT_FLOAT_EQ(w->brakeTorque, 280) << t;
    EXPECT_EQ(r.brakeLamp->intensity, 0) << t;
  }
  r.controller->Move(0.07f, 0, false);
  frames(1);
  for (auto* w : r.wheels) EXPECT_EQ(w->brakeTorque, 0) << "held +0.07 is pressed";
}

TEST_F(VehicleTest, DragIsHigherFromExactlyTopSpeed) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  c.canControll = true;
  c.currentSpeed = 74;
  c.VehicleEngine();
  EXPECT_FLOAT_EQ(r.body->drag, 0.3f);
  // This is the largest float below 74, so the two checks pin the limit as 74 or more.
  c.currentSpeed = std::nextafter(74.0f, 0.0f);
  c.VehicleEngine();
  EXPECT_FLOAT_EQ(r.body->drag, 0.1f);
}

TEST_F(VehicleTest, FrontWheelsTurnHalfLockAtTwentyMph) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  c.canControll = true;
  c.Move(0, 1, false);
  c.currentSpeed = 20;
  c.VehicleEngine();
  // Half of 43, the angle that full steering input gives when the car has no speed, as in the
  // short-list test below.
  EXPECT_FLOAT_EQ(r.wheels[0]->steerAngle, 21.5f);
  EXPECT_FLOAT_EQ(r.wheels[1]->steerAngle, 21.5f);
  EXPECT_EQ(r.wheels[2]->steerAngle, 0) << "the rear pair does not steer";
}

TEST_F(VehicleTest, WithoutControlNothingIsWrittenButRevsRun) {
  Rig r = loadRig();
  r.controller->Move(1, 1, true);
  // Differs from the 0.1 and 0.3 that VehicleEngine sets, so a write would show, and is small
  // enough to keep the speed within 0.1 of 20 mph over 30 frames.
  r.body->drag = 0.001f;
  setSpeedMph(r, 20);
  frames(30);
  for (auto* w : r.wheels) {
    EXPECT_EQ(w->motorTorque, 0);
    EXPECT_EQ(w->brakeTorque, 0);
    EXPECT_EQ(w->steerAngle, 0);
  }
  EXPECT_FLOAT_EQ(r.body->drag, 0.001f);
  EXPECT_GT(r.controller->Revs, 0.3f) << "revs follow the speed";
  EXPECT_NEAR(r.controller->currentSpeed, 20, 0.1);
}

TEST_F(VehicleTest, GearboxShiftsUpWithAPauseAndDownInOneFrame) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  setSpeedMph(r, 31);
  // The first check sees the new speed within two frames; the engine dips to 0.3 for the
  // 0.3 s shift (18 frames at 60 fps), then the gear goes up.
  int dipped = 0;
  for (int i = 0; i < 60 && c.currentGear == 0; ++i) {
    frames(1);
    if (r.engineSource->volume == 0.3f) ++dipped;
  }
  ASSERT_EQ(c.currentGear, 1);
  EXPECT_NEAR(dipped, 18, 1);
  EXPECT_EQ(r.engineSource->volume, 1);
  frames(30);
  EXPECT_EQ(c.currentGear, 1) << "31 mph is inside gear 1's band";

  // The boundary between the first two gears lies between 29 and 31 mph. On the way down the
  // volume reads 0.7 after one frame and is back at 1 by the frame that changes the gear.
  setSpeedMph(r, 29);
  int low = 0;
  for (int i = 0; i < 10 && c.currentGear == 1; ++i) {
    frames(1);
    if (r.engineSource->volume == 0.7f) ++low;
  }
  EXPECT_EQ(c.currentGear, 0);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(r.engineSource->volume, 1);
}

TEST_F(VehicleTest, ReversingForcesFirstGearOnEveryCheck) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  setSpeedMph(r, -40);
  // Gear 9 must reach 0 in the same two frames as gear 3, so stepping down one gear per frame
  // would fail.
  for (int gear : {3, 9}) {
    c.currentGear = gear;
    frames(2);
    EXPECT_EQ(c.currentGear, 0) << gear;
  }
}

TEST_F(VehicleTest, WheelMeshesAndSteeringWheelFollowTheWheels) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  platform::SceneObject& sw = scene().createObject("Steering", r.car);
  c.steeringWheel = &sw;
  // Control is off, so the controller does not overwrite this angle. The steering wheel turns by
  // its negative about z, 20 becoming -20, on top of a fixed 34 degree tilt.
  r.wheels[0]->steerAngle = 20;
  frames(1);
  platform::Vec3 pos;
  platform::Quat rot;
  r.wheels[1]->getWorldPose(pos, rot);
  EXPECT_EQ(c.Wheel_Transforms[1]->transform().position(), pos);
  const platform::Quat want = r.car->transform().rotation() * platform::Quat::euler(34, 0, -20);
  EXPECT_LT(platform::Quat::angle(sw.transform().rotation(), want), 0.01f);
}

TEST_F(VehicleTest, TheLastCreatedControllerIsTheInstance) {
  Rig r = loadRig();
  EXPECT_EQ(VehicleController2017::instance.get(), r.controller);
  scene().destroy(*r.car);
  frames(1);
  EXPECT_FALSE(VehicleController2017::instance) << "a destroyed car leaves no dangling instance";
}

TEST_F(VehicleTest, ShortTemplateListsDoNotReadPastTheirEnds) {
  Rig r = loadRig();
  VehicleController2017& c = *r.controller;
  c.canControll = true;
  c.Move(1, 1, false);
  c.gearsPower = {1.0f};
  c.currentGear = 3;
  c.VehicleEngine();
  EXPECT_EQ(rearMotor(r), 0) << "a gear without a power entry drives nothing";
  // The two lists now differ in length, so per-wheel work has to respect the end of each. The
  // pointers in r.wheels stay valid because the lists only refer to the components.
  c.Wheel_Colliders.resize(2);
  c.Wheel_Transforms.clear();
  frames(3);
  EXPECT_EQ(r.wheels[0]->steerAngle, 43) << "the wheels that are there still steer";
}
