#include "vehicle/TrailerAutopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/AutopilotRules.h"
#include "vehicle/Trailer.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

using platform::Vec3;

namespace {

Vec3 flat(Vec3 v) {
  return {v.x, 0.0f, v.z};
}

/// Signed angle (radians) from `from` to `to` about the up axis, positive to the right.
float angleTo(Vec3 from, Vec3 to) {
  const float cross = from.z * to.x - from.x * to.z;
  const float dot = from.x * to.x + from.z * to.z;
  return std::atan2(cross, dot);
}

}  // namespace

float trailerReverseSteer(Vec3 carForward, Vec3 trailerAxle, Vec3 trailerForward, Vec3 aim,
                          const TrailerReverseTuning& tuning) {
  // Backing up, the trailer travels along its rear direction.
  const Vec3 travel = flat(trailerForward) * -1.0f;
  const float headingError = angleTo(travel, flat(aim - trailerAxle));
  // The hitch pushes the trailer's front the way the car's tail points, which turns the
  // trailer's travel the other way: a trailer to be turned right wants the car angled left.
  const float maxHitch = tuning.maxHitchAngle * platform::kDeg2Rad;
  const float wantedHitch = std::clamp(-tuning.headingGain * headingError, -maxHitch, maxHitch);
  const float hitch = angleTo(flat(trailerForward), flat(carForward));
  // Backing with the wheel turned right swings the car's nose right and its tail left,
  // which lowers the hitch angle.
  return std::clamp(tuning.hitchGain * (hitch - wantedHitch), -1.0f, 1.0f);
}

bool trailerReverseSteer(const VehicleController2017& car, const std::vector<Vec3>& path,
                         float& steer, const TrailerReverseTuning& tuning) {
  const Trailer* trailer = car.object().getComponentInChildren<Trailer>();
  if (!trailer || !trailer->isActive || path.empty()) return false;
  Vec3 axle = trailer->transform().position();
  int wheels = 0;
  Vec3 sum;
  for (const auto& w : trailer->Wheel_Colliders)
    if (w) {
      sum = sum + w->transform().position();
      ++wheels;
    }
  if (wheels > 0) axle = sum * (1.0f / static_cast<float>(wheels));
  const autopilot::PathPosition at = autopilot::locate(path, axle, 0);
  const Vec3 aim = autopilot::pointAlong(path, at.along + tuning.lookAhead);
  steer = trailerReverseSteer(car.transform().forward(), axle, trailer->transform().forward(), aim,
                              tuning);
  return true;
}

}  // namespace carpark
