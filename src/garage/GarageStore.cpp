/*
 * Both lookups run afresh on each call, so a caller gets the stored number and the tagged object
 * of that moment.
 */
#include "garage/GarageStore.h"

#include "state/Keys.h"

namespace carpark {

int chosenCar(const platform::Component& c) {
  const int id = readInt(c, keys::kCarId);
  return id < 0 ? 0 : id;
}

platform::SceneObject* carOnShow(const platform::Component& c) {
  return c.scene().findWithTag("Player");
}

}  // namespace carpark
