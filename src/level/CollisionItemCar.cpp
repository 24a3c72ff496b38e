/*
 * Hooks into the base class's contact handling: each hit it counts reaches onCounted, which starts
 * the blinking and plays the car's own source.
 */
#include "level/CollisionItemCar.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"

namespace carpark {

void CollisionItemCar::onCounted() {
  startRoutine(Alarm(), "Alarm");
  if (auto* source = object().getComponent<platform::AudioSource>()) source->play();
}

platform::Routine CollisionItemCar::Alarm() {
  for (;;) {
    // Each lamp is inverted from its own state, so lamps that start opposite blink alternately.
    for (auto& lamp : AlarmLights)
      if (platform::Light* l = lamp.get()) l->setEnabled(!l->enabled());
    co_await platform::WaitSeconds(AlarmDelay);
  }
}

}  // namespace carpark
