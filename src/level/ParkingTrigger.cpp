/*
 * Turns the presence of the car or its trailer in a corner volume into one controller flag, picked
 * by tNum. Both physics callbacks filter by tag and go through set, which does nothing without a
 * controller.
 */
#include "level/ParkingTrigger.h"

#include "level/ParkingManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace carpark {

namespace {
bool countsInBay(const platform::Collider& other) {
  return other.object().compareTag("Player") || other.object().compareTag("Trailer");
}
}  // namespace

void ParkingTrigger::onInside(platform::Collider& other) {
  if (countsInBay(other)) set(true);
}

// Car and trailer share the flag: if one leaves while the other stays, it drops until the other's
// next onInside sets it again.
void ParkingTrigger::onLeave(platform::Collider& other) {
  if (countsInBay(other)) set(false);
}

void ParkingTrigger::set(bool inside) {
  ParkingManager* m = tManager.get();
  if (!m) return;
  switch (tNum) {
    case 1:
      m->t0 = inside;
      break;
    case 2:
      m->t1 = inside;
      break;
    case 3:
      m->t2 = inside;
      break;
    case 4:
      m->t3 = inside;
      break;
    default:
      break;
  }
}

}  // namespace carpark
