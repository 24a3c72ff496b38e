/*
 * Blinks whichever of two lamps is nearer the target. Start fetches the lamps' nodes as probes,
 * and onFrame compares their distances to the target. It starts a blink routine only if that
 * side's flag is not yet set; both routines run through flashing, which stops the other side and
 * updates the two flags.
 */
#include "vehicle/FlashLight.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"

namespace carpark {

void FlashLight::SetTarget(platform::SceneObject* target) {
  tTarget = target;
}

void FlashLight::onStart() {
  startRoutine(Start(), "Start");
}

platform::Routine FlashLight::Start() {
  co_await platform::EndOfFrame();
  if (!hasLamps()) {
    platform::logWarning("FlashLight '" + object().path() + "' needs a left and a right lamp");
    co_return;
  }
  tLeft = &flashLights[0]->object();
  tRight = &flashLights[1]->object();
}

bool FlashLight::hasLamps() const {
  return flashLights.size() >= 2 && flashLights[0] && flashLights[1];
}

void FlashLight::onFrame() {
  if (!tTarget || !isActive || !tLeft || !tRight) return;
  const platform::Vec3 target = tTarget->transform().position();
  distanceLeft = platform::Vec3::distance(tLeft->transform().position(), target);
  distanceRight = platform::Vec3::distance(tRight->transform().position(), target);
  if (distanceLeft > distanceRight) {
    if (!fRight) startRoutine(RightFlashing(), "RightFlashing");
  } else if (distanceLeft < distanceRight) {
    if (!fLeft) startRoutine(LeftFlashing(), "LeftFlashing");
  } else {
    stopRoutine("RightFlashing");
    stopRoutine("LeftFlashing");
    platform::logInfo("Cancel");
  }
}

platform::Routine FlashLight::RightFlashing() {
  return flashing(true);
}

platform::Routine FlashLight::LeftFlashing() {
  return flashing(false);
}

platform::Routine FlashLight::flashing(bool right) {
  stopRoutine(right ? "LeftFlashing" : "RightFlashing");
  // Setting the flag here keeps onFrame from starting the same routine again every frame.
  fRight = right;
  fLeft = !right;
  const int mine = right ? 1 : 0;
  // The other side's routine may have been stopped while its lamp was lit, so the lamp is darkened
  // explicitly.
  setLamp(1 - mine, 0);
  for (;;) {
    setLamp(mine, 0);
    co_await platform::WaitSeconds(flashTime);
    setLamp(mine, 1);
    co_await platform::WaitSeconds(flashTime);
  }
}

void FlashLight::setLamp(int index, float intensity) {
  // The cast turns a negative index into a huge one, so this single test covers both ends.
  if (static_cast<size_t>(index) >= flashLights.size()) return;
  if (platform::Light* l = flashLights[static_cast<size_t>(index)].get()) l->intensity = intensity;
}

}  // namespace carpark
