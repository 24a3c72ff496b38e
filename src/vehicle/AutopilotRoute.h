// A layout's driving route for the autopilot: waypoints for the car's centre, in this
// object's frame, each reached driving forwards or backing up at its own target speed.
// Consecutive waypoints in the same direction form one leg; the car stops at the end of a
// leg before it changes direction, and the last waypoint is where it parks.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace carpark {

class AutopilotRoute : public platform::Component {
 public:
  /// Waypoints in this object's frame (metres; y is ignored).
  std::vector<platform::Vec3> points;
  /// Per waypoint: reached backing up. Missing entries mean forwards.
  std::vector<bool> reverse;
  /// Per waypoint: target speed on the way to it, miles per hour. Missing entries use 6.
  std::vector<float> speeds;

  /// Waypoint i in world space.
  platform::Vec3 worldPoint(size_t i) const;
  bool reverseAt(size_t i) const { return i < reverse.size() && reverse[i]; }
  /// Target speed towards waypoint i, metres per second.
  float speedAt(size_t i) const;
};

}  // namespace carpark
