/*
 * Previews a chosen spoiler on the car on show, then hands the choice to the shop, which either
 * stores it or opens the purchase window.
 */
#include "garage/T_SpoilerSelection.h"

#include "garage/GarageStore.h"
#include "garage/T_Shop.h"
#include "garage/T_Spoiler.h"
#include "platform/core/SceneObject.h"

namespace carpark {

T_Spoiler* T_SpoilerSelection::findHolder() {
  platform::SceneObject* car = carOnShow(*this);
  // Looked up anew on each call, since the car on show can be replaced between calls.
  spoilers = car ? car->getComponentInChildren<T_Spoiler>(/*includeInactive=*/true) : nullptr;
  return spoilers.get();
}

void T_SpoilerSelection::onStart() {
  if (!tShop) tShop = scene().findComponent<T_Shop>(/*includeInactive=*/true);
  if (auto* shop = tShop.get()) shop->labelPrices(ItemType::Spoiler);
  UpdateLocks();
}

void T_SpoilerSelection::UpdateLocks() {
  T_Spoiler* holder = findHolder();
  if (auto* shop = tShop.get()) shop->updateLocks(ItemType::Spoiler, holder ? holder->carID : -1);
}

void T_SpoilerSelection::SelectSpoiler(int id) {
  // Ownership is that of the car on show now, so the holder is found first.
  T_Spoiler* holder = findHolder();
  T_Shop* shop = tShop.get();
  if (!holder || !shop || id < 0) return;
  // An id without a price stops before the preview: choose ignores it, so the car would wear a
  // spoiler neither stored nor offered.
  if (static_cast<size_t>(id) >= shop->prices(ItemType::Spoiler).size()) return;
  holder->SetSpoiler(id, true);
  shop->choose(ItemType::Spoiler, holder->carID, id);
}

}  // namespace carpark
