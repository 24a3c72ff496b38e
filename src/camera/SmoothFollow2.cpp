/*
 * Eases a camera toward a point fixed in the car's own frame, then turns it to face the car. The
 * car is looked up once, at start; without one the camera stays where it is.
 */
#include "camera/SmoothFollow2.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace carpark {

using platform::Quat;
using platform::Vec3;

void SmoothFollow2::onStart() {
  target = scene().findWithTag("Player");
}

void SmoothFollow2::onLateFrame() {
  platform::SceneObject* car = target.get();
  if (!car) return;
  const float dt = time().deltaTime();
  const platform::Transform& carPose = car->transform();
  const Vec3 wanted = carPose.transformPoint({0, height, followBehind ? -distance : distance});
  platform::Transform& self = transform();
  self.setPosition(Vec3::lerp(self.position(), wanted, dt * damping));
  // Taken after the move, so the turn aims from this frame's position.
  const Vec3 toCar = carPose.position() - self.position();
  if (smoothRotation) {
    // A camera standing on the car has no direction to look along, so it keeps its rotation.
    if (toCar.sqrLength() < 1e-12f) return;
    const Quat wantedRotation = Quat::lookRotation(toCar, carPose.up());
    self.setRotation(Quat::slerp(self.rotation(), wantedRotation, dt * rotationDamping));
  } else {
    self.lookAt(carPose.position(), carPose.up());
  }
}

}  // namespace carpark
