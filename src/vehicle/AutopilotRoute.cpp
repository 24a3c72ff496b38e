/*
 * Converts a layout's waypoints to world space and its speeds to metres per second for
 * Autopilot::buildLegs.
 */
#include "vehicle/AutopilotRoute.h"

#include "platform/core/Transform.h"

namespace carpark {

namespace {
constexpr float kDefaultMph = 6.0f;
constexpr float kMphToMetresPerSecond = 1.0f / 2.2369363f;
}  // namespace

platform::Vec3 AutopilotRoute::worldPoint(size_t i) const {
  return i < points.size() ? transform().transformPoint(points[i]) : transform().position();
}

float AutopilotRoute::speedAt(size_t i) const {
  // Zero or negative entries also get the default: 6 mph, about 2.68 m/s.
  const float mph = i < speeds.size() && speeds[i] > 0 ? speeds[i] : kDefaultMph;
  return mph * kMphToMetresPerSecond;
}

}  // namespace carpark
