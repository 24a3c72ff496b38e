/*
 * Shows one roof of the list at a time, starting with the one stored for the car.
 */
#include "garage/T_Roof.h"

#include "garage/GarageStore.h"
#include "garage/ItemType.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void T_Roof::SetRoof(int id, bool state) {
  for (auto& o : Roofs)
    if (auto* p = o.get()) p->setActive(false);
  // Tested after the hiding: with 3 roofs, id 3 leaves all of them hidden.
  if (id < 0 || static_cast<size_t>(id) >= Roofs.size()) return;
  if (auto* p = Roofs[static_cast<size_t>(id)].get()) p->setActive(state);
}

void T_Roof::onStart() {
  if (carID < 0) return;
  SetRoof(readInt(*this, fittedItemKey(ItemType::Roof, carID)), true);
}

}  // namespace carpark
