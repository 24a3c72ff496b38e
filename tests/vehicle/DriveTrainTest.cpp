/*
 * Pins down the drive train's arithmetic through plain function calls, with no scene, car or
 * physics involved. Tables of inputs and expected results cover the pedal, brakes, steering and
 * gear shifts; single calls cover torque, drag and revs. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/DriveTrain.h"

using namespace carpark;

namespace {
constexpr float kBrake = 1400;
}

TEST(DriveTrain, PedalCountsAsReleasedInsideTheDeadBand) {
  struct Case {
    float throttle;
    bool released;
  };
  // The band is lopsided: -0.07 still counts as released, while +0.07 already counts as pressed.
  const Case cases[] = {{0.0f, true},   {-0.07f, true},   {0.06f, true}, {-0.06f, true},
                        {0.07f, false}, {-0.071f, false}, {1.0f, false}, {-1.0f, false}};
  for (const Case& c : cases) EXPECT_EQ(throttleReleased(c.throttle), c.released) << c.throttle;
}

TEST(DriveTrain, BrakeCasesAndLamps) {
  struct Case {
    const char* what;
    float throttle;
    bool hand;
    bool reversing;
    bool keepFront;
    float front, rear;
    bool braking, reverseLamps;
  };
  // A pedal against the motion brakes in proportion: half pedal gives 0.5 * 1400 = 700 in front
  // and half of that, 350, at the rear. The handbrake rows brake the rear in full.
  const Case cases[] = {
      {"released: engine braking on all four", -0.07f, false, false, false, kBrake / 5, kBrake / 5,
       false, false},
      {"reverse pedal while rolling forward", -1, false, false, false, kBrake, kBrake / 2, true,
       false},
      {"forward pedal while rolling back", 1, false, true, false, kBrake, kBrake / 2, true, false},
      {"half pedal against the motion", -0.5f, false, false, false, kBrake * 0.5f, kBrake * 0.25f,
       true, false},
      {"reversing under power", -1, false, true, false, 0, 0, false, true},
      {"driving forward", 1, false, false, false, 0, 0, false, false},
      {"handbrake keeps the front brakes", 1, true, false, true, 0, kBrake, true, false},
      {"handbrake while reversing shows reverse lamps", -1, true, true, true, 0, kBrake, false,
       true},
  };
  for (const Case& c : cases) {
    BrakeDecision d = decideBrakes(c.throttle, c.hand, c.reversing, kBrake);
    EXPECT_EQ(d.keepFront, c.keepFront) << c.what;
    // With keepFront set, the 0 in the row's front column is only a filler, so it is not compared.
    if (!c.keepFront) {
      EXPECT_FLOAT_EQ(d.front, c.front) << c.what;
    }
    EXPECT_FLOAT_EQ(d.rear, c.rear) << c.what;
    EXPECT_EQ(d.braking, c.braking) << c.what;
    EXPECT_EQ(d.reverseLamps, c.reverseLamps) << c.what;
  }
}

TEST(DriveTrain, ReverseTorqueIsAtMostHalfTheForwardLimit) {
  EXPECT_FLOAT_EQ(motorTorque(1400, -1, 1), -700);
  EXPECT_FLOAT_EQ(motorTorque(1400, 1, 2), 1400);
  EXPECT_FLOAT_EQ(motorTorque(1400, 0.5f, 0.8f), 560);
}

TEST(DriveTrain, SteerLimitFallsWithSpeed) {
  struct Case {
    float steer, speed, angle;
  };
  // The limit in these rows is 43 * 10 / speed above speed 10. It clamps the angle and does not
  // scale it: a quarter steer at 40 asks for 0.25 * 43 = 10.75 and gets all of it.
  const Case cases[] = {{1, 0, 43},     {1, 10, 43},       {-1, 5, -43},
                        {1, 20, 21.5f}, {-1, 40, -10.75f}, {0.25f, 40, 10.75f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(steerAngle(c.steer, 43, c.speed), c.angle) << c.steer << " at " << c.speed;
  EXPECT_FLOAT_EQ(steerAngle(1, 0, 0), 0) << "no steering lock gives no NaN at a standstill";
}

TEST(DriveTrain, DragRisesFromTopSpeed) {
  EXPECT_FLOAT_EQ(dragFor(74, 74), 0.3f);
  EXPECT_FLOAT_EQ(dragFor(std::nextafter(74.0f, 0.0f), 74), 0.1f);
}

TEST(DriveTrain, ShiftPointsAreStrictBandEdges) {
  struct Case {
    float speed;
    int gear;
    Shift shift;
  };
  // Ten gears over 300 give bands 30 wide. Exactly 30 is accepted by gear 0 and gear 1 alike, so a
  // car holding that speed does not hunt between them.
  const Case cases[] = {
      {30, 0, Shift::None},  {30.01f, 0, Shift::Up}, {29.99f, 1, Shift::Down},
      {30, 1, Shift::None},  {100, 1, Shift::Up},    {0, 3, Shift::Down},
      {299, 9, Shift::None}, {400, 9, Shift::None},  {0, 0, Shift::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shiftFor(c.speed, c.gear, 10, 300), c.shift) << c.speed << " in " << c.gear;
  EXPECT_EQ(shiftFor(50, 0, 0, 300), Shift::None) << "no gears, no shifting";
}

TEST(DriveTrain, RevsClimbThroughEachBand) {
  EXPECT_FLOAT_EQ(CurveFactor(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(CurveFactor(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(gearBandPosition(45, 1, 10, 300), 0.5f);
  EXPECT_FLOAT_EQ(gearBandPosition(10, 1, 10, 300), 0.0f);
  EXPECT_FLOAT_EQ(revsFor(0, 10, 0), 0);
  EXPECT_FLOAT_EQ(revsFor(0, 10, 1), 1);
  // The band starts at CurveFactor(5 / 10) = 0.75 and the position moves the revs from there
  // towards 1: 0.75 + 0.5 * 0.25 = 0.875.
  EXPECT_FLOAT_EQ(revsFor(5, 10, 0), 0.75f) << "a high gear starts higher in the revs";
  EXPECT_FLOAT_EQ(revsFor(5, 10, 0.5f), 0.875f);
}
