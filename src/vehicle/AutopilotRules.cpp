#include "vehicle/AutopilotRules.h"

#include <algorithm>
#include <cmath>

namespace carpark::autopilot {

using platform::Vec3;

namespace {

Vec3 flat(Vec3 v) {
  return {v.x, 0.0f, v.z};
}

constexpr float kRadToDeg = 57.29577951f;
// Deceleration the approach plans with, m/s²: the engine braking of a released pedal
// plus a light touch of the brake, so the car stops where it is told without skidding.
constexpr float kPlannedDecel = 1.4f;
// Slowest planned speed, m/s: slow enough to stop within a few centimetres.
constexpr float kCreep = 0.45f;
// Below this target speed, m/s, the gas is never tapped.
constexpr float kCreepGasBelow = 1.2f;

}  // namespace

PathPosition locate(const std::vector<Vec3>& path, Vec3 p, int fromSegment) {
  PathPosition best;
  if (path.empty()) return best;
  float total = 0;
  std::vector<float> start(path.size(), 0.0f);
  for (size_t i = 1; i < path.size(); ++i) {
    total += (flat(path[i]) - flat(path[i - 1])).length();
    start[i] = total;
  }
  if (path.size() == 1) {
    best.remaining = (flat(path[0]) - flat(p)).length();
    return best;
  }
  float bestDist = 1e30f;
  const int last = static_cast<int>(path.size()) - 2;
  for (int s = std::clamp(fromSegment, 0, last); s <= last; ++s) {
    const Vec3 a = flat(path[s]);
    const Vec3 b = flat(path[s + 1]);
    const Vec3 ab = b - a;
    const float len2 = Vec3::dot(ab, ab);
    float t = len2 > 1e-8f ? Vec3::dot(flat(p) - a, ab) / len2 : 0.0f;
    // The last segment runs on past its end, so a car that overshot reads a negative
    // remaining distance instead of sitting forever on the end point.
    const float hi = s == last ? 1e6f : 1.0f;
    t = std::clamp(t, s == 0 ? -1e6f : 0.0f, hi);
    const Vec3 q = a + ab * t;
    const float d = (flat(p) - q).length();
    if (d < bestDist - 1e-4f) {
      bestDist = d;
      best.segment = s;
      best.along = start[s] + std::sqrt(len2) * t;
    }
  }
  best.remaining = total - best.along;
  return best;
}

Vec3 pointAlong(const std::vector<Vec3>& path, float distance) {
  if (path.empty()) return {};
  if (path.size() == 1) return path[0];
  float walked = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    const Vec3 a = path[i - 1];
    const Vec3 b = path[i];
    const float len = (flat(b) - flat(a)).length();
    if (len < 1e-6f) continue;
    if (walked + len >= distance || i + 1 == path.size()) {
      const float t = (distance - walked) / len;
      return a + (b - a) * std::max(t, 0.0f);
    }
    walked += len;
  }
  return path.back();
}

float pursuitSteer(Vec3 rearAxle, Vec3 forward, Vec3 target, float wheelbase, float maxSteerDeg,
                   bool reverse) {
  Vec3 f = flat(forward).normalized();
  if (reverse) f = -f;
  const Vec3 right{f.z, 0.0f, -f.x};  // y up: right of a heading (x, z) is (z, -x)
  const Vec3 d = flat(target) - flat(rearAxle);
  const float ahead = Vec3::dot(d, f);
  const float side = Vec3::dot(d, right);
  const float dist = std::max(std::sqrt(ahead * ahead + side * side), 0.5f);
  // Curvature of the arc through the rear axle, tangent to the heading, to the target.
  const float curvature = 2.0f * side / (dist * dist);
  float steerDeg = std::atan(curvature * wheelbase) * kRadToDeg;
  // A target behind the heading needs full lock towards its side.
  if (ahead < 0) steerDeg = side >= 0 ? maxSteerDeg : -maxSteerDeg;
  float steer = maxSteerDeg > 0 ? steerDeg / maxSteerDeg : 0.0f;
  steer = std::clamp(steer, -1.0f, 1.0f);
  return reverse ? -steer : steer;
}

Pedal pedalFor(float speed, float target, bool reverse) {
  const float v = reverse ? -speed : speed;  // speed in the wanted direction
  if (target <= 0.0f)
    return std::fabs(v) < 0.05f ? Pedal::Brake : (v > 0 ? Pedal::Brake : Pedal::Gas);
  if (v < target - 0.15f) return Pedal::Gas;
  if (v > target + 0.6f) return Pedal::Brake;
  return Pedal::Coast;
}

float gasDuty(float speed, float target, bool reverse) {
  const float v = reverse ? -speed : speed;
  // Creeping (onto a mark, up to a hitch) needs every press: a released pedal brakes.
  if (v < 0.0f || target < kCreepGasBelow) return 1.0f;
  return std::clamp((target - v) / 1.5f, 0.25f, 1.0f);
}

float approachSpeed(float cruise, float remaining) {
  if (remaining <= 0.0f) return 0.0f;
  const float planned = std::sqrt(2.0f * kPlannedDecel * remaining);
  return std::clamp(planned, std::min(kCreep, cruise), cruise);
}

}  // namespace carpark::autopilot
