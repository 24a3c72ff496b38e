/*
 * Hides every spoiler before touching the chosen one, so an id outside the list, such as -1,
 * leaves the car with no spoiler showing.
 */
#include "garage/T_Spoiler.h"

#include "garage/GarageStore.h"
#include "garage/ItemType.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void T_Spoiler::SetSpoiler(int id, bool state) {
  for (auto& o : Spoilers)
    if (auto* p = o.get()) p->setActive(false);
  if (id < 0 || static_cast<size_t>(id) >= Spoilers.size()) return;
  if (auto* p = Spoilers[static_cast<size_t>(id)].get()) p->setActive(state);
}

void T_Spoiler::onStart() {
  if (carID < 0) return;
  SetSpoiler(readInt(*this, fittedItemKey(ItemType::Spoiler, carID)), true);
}

}  // namespace carpark
