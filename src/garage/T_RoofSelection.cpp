/*
 * Links the roof buttons, the roofs of the car on show and the shop. A choice finds the car's roof
 * holder, previews the roof on it and passes the car and roof numbers to the shop, which stores or
 * offers it.
 */
#include "garage/T_RoofSelection.h"

#include "garage/GarageStore.h"
#include "garage/T_Roof.h"
#include "garage/T_Shop.h"
#include "platform/core/SceneObject.h"

namespace carpark {

T_Roof* T_RoofSelection::findHolder() {
  platform::SceneObject* car = carOnShow(*this);
  roofs = car ? car->getComponentInChildren<T_Roof>(/*includeInactive=*/true) : nullptr;
  return roofs.get();
}

void T_RoofSelection::onStart() {
  // A shop set beforehand is kept; otherwise the search covers inactive objects as well.
  if (!tShop) tShop = scene().findComponent<T_Shop>(/*includeInactive=*/true);
  if (auto* shop = tShop.get()) shop->labelPrices(ItemType::Roof);
  UpdateLocks();
}

void T_RoofSelection::UpdateLocks() {
  T_Roof* holder = findHolder();
  // Passing -1 when there is no car makes the shop show the roof locks as if nothing were owned.
  if (auto* shop = tShop.get()) shop->updateLocks(ItemType::Roof, holder ? holder->carID : -1);
}

void T_RoofSelection::SelectRoof(int id) {
  // Ownership is that of the car on show now, so the holder is found first.
  T_Roof* holder = findHolder();
  T_Shop* shop = tShop.get();
  if (!holder || !shop || id < 0) return;
  // An id past the price list stops here, before SetRoof would hide the roof now on the car.
  if (static_cast<size_t>(id) >= shop->prices(ItemType::Roof).size()) return;
  holder->SetRoof(id, true);
  shop->choose(ItemType::Roof, holder->carID, id);
}

}  // namespace carpark
