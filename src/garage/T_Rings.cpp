/*
 * Switches whole sets of rim objects on and off by number, with ring() as the one place that turns
 * a number into a set.
 */
#include "garage/T_Rings.h"

#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "garage/ItemType.h"
#include "platform/core/SceneObject.h"

namespace carpark {

T_Rings::Objects* T_Rings::ring(int id) {
  Objects* all[] = {&Ring_0, &Ring_1, &Ring_2, &Ring_3, &Ring_4, &Ring_5,
                    &Ring_6, &Ring_7, &Ring_8, &Ring_9, &Ring_10};
  // kMaxRing bounds the index, so the table above needs an entry for each number from 0 to
  // kMaxRing, in order.
  if (id < 0 || id > kMaxRing) return nullptr;
  return all[id];
}

void T_Rings::SetRing(int id, bool state) {
  Objects* objects = ring(id);
  if (!objects) return;
  for (auto& o : *objects)
    if (auto* p = o.get()) p->setActive(state);
}

void T_Rings::showOnly(int id) {
  for (int k = 0; k <= kMaxRing; ++k) SetRing(k, false);
  // Shown after the hiding, since the loop also hides rim id; an id out of range leaves every rim
  // hidden.
  SetRing(id, true);
}

void T_Rings::onStart() {
  if (carID < 0) return;
  int fitted = readInt(*this, fittedItemKey(ItemType::Ring, carID));
  // A fitted number that names no rim (an edited save) shows the stock rim.
  if (!ring(fitted) || ring(fitted)->empty()) fitted = 0;
  showOnly(fitted);
}

}  // namespace carpark
