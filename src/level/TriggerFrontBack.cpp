/*
 * Turns markers entering and leaving a bay volume into the manager's tFront and tBack flags, each
 * volume writing only the flag its type selects.
 */
#include "level/TriggerFrontBack.h"

#include "level/ParkingManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace carpark {

void TriggerFrontBack::onEnter(platform::Collider& other) {
  set(other, true);
}

void TriggerFrontBack::onLeave(platform::Collider& other) {
  set(other, false);
}

void TriggerFrontBack::set(const platform::Collider& other, bool inside) {
  ParkingManager* m = manager.get();
  // Without a manager there is nowhere to record the event.
  if (!m) return;
  if (triggerType == TriggerType::Front && other.object().compareTag("Front")) m->tFront = inside;
  if (triggerType == TriggerType::Back && other.object().compareTag("Back")) m->tBack = inside;
}

}  // namespace carpark
