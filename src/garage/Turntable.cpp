#include "garage/Turntable.h"

#include <cmath>

#include "garage/GarageStore.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace carpark {

void Turntable::onFrame() {
  angle_ = std::fmod(angle_ + speed * time().deltaTime(), 360.0f);
  const platform::Quat turn = platform::Quat::euler(0, angle_, 0);
  transform().setLocalRotation(turn);
  if (platform::SceneObject* car = carOnShow(*this)) {
    // Only the heading: the car keeps the height and tilt its wheels give it.
    const platform::Vec3 e = car->transform().eulerAngles();
    car->transform().setRotation(platform::Quat::euler(e.x, angle_, e.z));
  }
}

}  // namespace carpark
