/*
 * Links the rim buttons, the rims of the car on show and the shop. A choice finds the car's rim
 * holder, previews the rim on it and passes the car and rim numbers to the shop, which stores or
 * offers it.
 */
#include "garage/T_RingSelection.h"

#include "garage/GarageStore.h"
#include "garage/T_Rings.h"
#include "garage/T_Shop.h"
#include "platform/core/SceneObject.h"

namespace carpark {

T_Rings* T_RingSelection::findHolder() {
  platform::SceneObject* car = carOnShow(*this);
  rings = car ? car->getComponentInChildren<T_Rings>(/*includeInactive=*/true) : nullptr;
  return rings.get();
}

void T_RingSelection::onStart() {
  // Inactive objects are searched too, so a shop on a hidden panel is found.
  if (!tShop) tShop = scene().findComponent<T_Shop>(/*includeInactive=*/true);
  if (auto* shop = tShop.get()) shop->labelPrices(ItemType::Ring);
  UpdateLocks();
}

void T_RingSelection::UpdateLocks() {
  T_Rings* holder = findHolder();
  // With no car the number is -1, which the shop counts as owning nothing, so it shows the locks.
  if (auto* shop = tShop.get()) shop->updateLocks(ItemType::Ring, holder ? holder->carID : -1);
}

void T_RingSelection::SelectRing(int id) {
  // Ownership is that of the car on show now, so the holder is found first.
  T_Rings* holder = findHolder();
  T_Shop* shop = tShop.get();
  if (!holder || !shop || id < 0) return;
  // Checked before the preview, so an id without a price does not hide the rims now on the car.
  if (static_cast<size_t>(id) >= shop->prices(ItemType::Ring).size()) return;
  holder->showOnly(id);
  shop->choose(ItemType::Ring, holder->carID, id);
}

}  // namespace carpark
