// Backing up with a trailer, for the autopilot: the car steers so that the trailer, not
// the car, follows the route. Backing a trailer is unstable (the trailer swings further the
// longer its angle to the car goes uncorrected), so the rule works in two steps: the hitch
// angle that would turn the trailer toward a point on the route behind it, then the steer
// that brings the hitch angle there.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace carpark {

class VehicleController2017;

/// Gains of the rule; the defaults suit the game's trailer behind any of its cars.
struct TrailerReverseTuning {
  /// Metres along the route behind the trailer's axle that it is turned toward.
  float lookAhead = 4.0f;
  /// Hitch angle (radians) wanted per radian of the trailer's heading error.
  float headingGain = 1.2f;
  /// Largest hitch angle asked for, degrees (well inside the jack-knife).
  float maxHitchAngle = 30.0f;
  /// Steer input per radian of hitch-angle error.
  float hitchGain = 3.0f;
};

/// Steer input (-1 .. 1, positive right) for a car facing `carForward`, backing up with a
/// trailer whose axle is at `trailerAxle` facing `trailerForward`, so that the trailer heads
/// for `aim` (a point behind it). Flat: heights are ignored.
float trailerReverseSteer(platform::Vec3 carForward, platform::Vec3 trailerAxle,
                          platform::Vec3 trailerForward, platform::Vec3 aim,
                          const TrailerReverseTuning& tuning = {});

/// When `car` has a hitched trailer: its steer for backing the trailer along `path` (points
/// in route order, world space), true; false (steer untouched) without one.
bool trailerReverseSteer(const VehicleController2017& car, const std::vector<platform::Vec3>& path,
                         float& steer, const TrailerReverseTuning& tuning = {});

}  // namespace carpark
