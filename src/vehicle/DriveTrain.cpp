/*
 * Turns pedal, speed and gear numbers into torque, steering, brake, shift and rev values. The
 * functions keep no state, so each result depends on the arguments alone. shiftFor and
 * gearBandPosition cut speedMph / nextGearSpeed into the same equal bands, one per gear counted
 * from 0, so a change to the bands belongs in both.
 */
#include "vehicle/DriveTrain.h"

#include <cmath>

#include "platform/core/Math.h"

namespace carpark {

float CurveFactor(float factor) {
  return 1.0f - (1.0f - factor) * (1.0f - factor);
}

float ULerp(float from, float to, float value) {
  return (1.0f - value) * from + value * to;
}

bool throttleReleased(float throttle) {
  // The upper bound is compared in double on purpose: 0.07f widens to 0.0700000003, so a
  // held +0.07 counts as pressed while -0.07 counts as released.
  return !(throttle < -0.07f) && !(static_cast<double>(throttle) > 0.07);
}

float motorTorque(float enginePower, float throttle, float gearPower) {
  // With enginePower 1000 and gearPower 2, full throttle asks for 2000 and gets 1000, while
  // throttle -1 gets -500.
  return platform::Clamp(enginePower * throttle * gearPower, -0.5f * enginePower, enginePower);
}

float steerAngle(float steer, float maxSteer, float speedMph) {
  float angle = steer * maxSteer;
  // At a standstill the division gives infinity: no limit.
  float limit = maxSteer / (speedMph / 10.0f);
  // A maxSteer of 0 at a standstill gives 0 / 0, which is NaN, not infinity.
  if (std::isnan(limit)) return angle;
  return platform::Clamp(angle, -limit, limit);
}

BrakeDecision decideBrakes(float throttle, bool handBrake, bool reversing, float brakePower) {
  BrakeDecision d;
  if (handBrake) {
    d.keepFront = true;
    d.rear = brakePower;
    d.braking = true;
  } else if (throttleReleased(throttle)) {
    d.front = d.rear = brakePower / 5.0f;
  } else if ((throttle < 0 && !reversing) || (throttle > 0 && reversing)) {
    d.front = brakePower * std::fabs(throttle);
    d.rear = brakePower * std::fabs(throttle * 0.5f);
    d.braking = true;
  }
  // Runs after the chain so that it can clear the brake lamps the handbrake case lit; the torques
  // stay as chosen.
  if (reversing && throttle < 0) {
    d.braking = false;
    d.reverseLamps = true;
  }
  return d;
}

float dragFor(float speedMph, float maxSpeed) {
  return speedMph >= maxSpeed ? 0.3f : 0.1f;
}

Shift shiftFor(float speedMph, int gear, int numberOfGears, float nextGearSpeed) {
  if (numberOfGears <= 0) return Shift::None;
  const float f = std::fabs(speedMph / nextGearSpeed);
  const float band = 1.0f / static_cast<float>(numberOfGears);
  // With 5 gears and nextGearSpeed 100, gear 2 covers 40 to 60 mph: 39 shifts down, 61 shifts up.
  if (gear >= 1 && f < band * static_cast<float>(gear)) return Shift::Down;
  if (f > band * static_cast<float>(gear + 1) && gear < numberOfGears - 1) return Shift::Up;
  return Shift::None;
}

float gearBandPosition(float speedMph, int gear, int numberOfGears, float nextGearSpeed) {
  if (numberOfGears <= 0) return 0.0f;
  const float f = 1.0f / static_cast<float>(numberOfGears);
  return platform::InverseLerp(f * static_cast<float>(gear), f * static_cast<float>(gear + 1),
                               std::fabs(speedMph / nextGearSpeed));
}

float revsFor(int gear, int numberOfGears, float gearFactor) {
  const float g =
      numberOfGears > 0 ? static_cast<float>(gear) / static_cast<float>(numberOfGears) : 0.0f;
  // Gear 2 of 5 gives g = 0.4 and start = 1 - 0.36 = 0.64; halfway through the band the revs are
  // 0.82.
  const float start = ULerp(0.0f, 1.0f, CurveFactor(g));
  const float end = ULerp(1.0f, 1.0f, g);
  return ULerp(start, end, gearFactor);
}

}  // namespace carpark
