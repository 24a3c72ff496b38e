/*
 * Carries this object to the player car's position whenever it is enabled, keeping only the car's
 * heading.
 */
#include "level/ConfettiCannons.h"


#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

void ConfettiCannons::onEnable() {
  const VehicleController2017* car = VehicleController2017::instance.get();
  if (!car) return;  // no car: the cannons fire where the scene put them
  const platform::Transform& t = car->transform();
  platform::Vec3 forward = t.forward();
  forward.y = 0;
  // A car pointing straight up or down leaves almost nothing once y is dropped, and that cannot be
  // normalized, so no rotation is used.
  const platform::Quat yaw = forward.sqrLength() > 1e-6f
                                 ? platform::Quat::lookRotation(forward.normalized())
                                 : platform::Quat::identity();
  transform().setPositionAndRotation(t.position(), yaw);
}

}  // namespace carpark
