// The autopilot's driving rules as plain functions: where on its route the car is, how
// far ahead it looks, how hard it steers (pure pursuit from the rear axle, forwards or
// backing up) and which pedal it presses to hold a target speed.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace carpark::autopilot {

/// Where a point lies along a polyline (flat, x and z only).
struct PathPosition {
  int segment = 0;      ///< index of the segment's first point
  float along = 0;      ///< metres from the polyline's first point
  float remaining = 0;  ///< metres left to the last point (negative once past it)
};

/// The point of `path` (x, z) nearest to `p`, searching segments from `fromSegment` on
/// (the car only moves forward along its leg). A path of one point is that point.
PathPosition locate(const std::vector<platform::Vec3>& path, platform::Vec3 p, int fromSegment);

/// The point `distance` metres along `path` from its start; past the end it carries on
/// along the last segment, so the aim never collapses onto the car near a leg's end.
platform::Vec3 pointAlong(const std::vector<platform::Vec3>& path, float distance);

/// Steer input (-1 left .. 1 right) that brings the rear axle onto `target` (a world point)
/// with a car heading `forward` whose rear axle is at `rearAxle`: pure pursuit with the
/// given wheelbase (metres) and full-lock angle (degrees). When `reverse`, the car backs
/// towards the target (which then lies behind it) and the steer is mirrored as a driver
/// backing up turns the wheel.
float pursuitSteer(platform::Vec3 rearAxle, platform::Vec3 forward, platform::Vec3 target,
                   float wheelbase, float maxSteerDeg, bool reverse);

/// What the feet do this frame.
enum class Pedal { Gas, Coast, Brake };

/// The pedal that holds `target` m/s in the wanted direction, given `speed` (m/s, signed
/// along the car's facing: positive forwards). Moving the wrong way is braked with the gas
/// pedal in the wanted direction (the service brake), so it counts as Gas.
Pedal pedalFor(float speed, float target, bool reverse);

/// How often (0..1 of the frames) to press the gas while below `target` m/s: always when
/// creeping, well below it or moving the wrong way, down to a quarter of the frames just
/// below it.
float gasDuty(float speed, float target, bool reverse);

/// Target speed (m/s) that lets the car stop on `remaining` metres with a gentle
/// deceleration, never above `cruise` and never below a creep that still arrives.
float approachSpeed(float cruise, float remaining);

}  // namespace carpark::autopilot
