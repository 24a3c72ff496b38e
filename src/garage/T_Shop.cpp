/*
 * Decides whether a chosen accessory is fitted at once or offered for sale, and carries out the
 * sale. choose() stores an owned item as fitted, or else records the car, item and kind and opens
 * the window; BuyItem() later works from that record alone. Prices, locks and labels are parallel
 * lists for each kind, indexed by item number.
 */
#include "garage/T_Shop.h"

#include <string>

#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "garage/T_Money.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "state/SaveTogether.h"

namespace carpark {

namespace {
void setShown(const platform::Ref<platform::SceneObject>& o, bool visible) {
  if (auto* p = o.get()) p->setActive(visible);
}
}  // namespace

void T_Shop::onCreate() {
  // The wallet may sit on an inactive object, so those are searched too; a wallet already set is
  // kept.
  if (!tMoney) tMoney = scene().findComponent<T_Money>(/*includeInactive=*/true);
}

std::vector<int>& T_Shop::prices(ItemType type) {
  return type == ItemType::Ring ? ringPrice : type == ItemType::Roof ? roofPrice : spoilerPrice;
}

T_Shop::Panels& T_Shop::locks(ItemType type) {
  return type == ItemType::Ring ? ringLocks : type == ItemType::Roof ? roofLocks : spoilerLocks;
}

T_Shop::Labels& T_Shop::priceTexts(ItemType type) {
  return type == ItemType::Ring   ? ringPriceTexts
         : type == ItemType::Roof ? roofPriceTexts
                                  : spoilerPriceTexts;
}

void T_Shop::ShowWindow(bool state) {
  setShown(shopWindow, state);
}

void T_Shop::choose(ItemType type, int car, int id) {
  if (car < 0 || id < 0 || static_cast<size_t>(id) >= prices(type).size()) return;
  // An owned item costs nothing to fit again: its number is stored and any open offer is closed.
  if (readInt(*this, ownedItemKey(type, car, id)) == kYes) {
    writeInt(*this, fittedItemKey(type, car), id);
    ShowWindow(false);
    return;
  }
  // These three fields are the pending purchase, so a later choice of a locked item replaces the
  // one before it.
  carID = car;
  itemID = id;
  itemType = type;
  ShowWindow(true);
}

void T_Shop::updateLocks(ItemType type, int car) {
  Panels& l = locks(type);
  // The shorter list ends the loop: with 5 prices and 4 locks, items 0 to 3 are updated.
  for (size_t i = 0; i < prices(type).size() && i < l.size(); ++i) {
    // A negative car owns nothing, and the test comes first so that no key is built from it.
    const bool owned =
        car >= 0 && readInt(*this, ownedItemKey(type, car, static_cast<int>(i))) == kYes;
    setShown(l[i], !owned);
  }
}

void T_Shop::labelPrices(ItemType type) {
  Labels& labels = priceTexts(type);
  const std::vector<int>& p = prices(type);
  for (size_t i = 0; i < labels.size() && i < p.size(); ++i)
    if (auto* t = labels[i].get()) t->text = std::to_string(p[i]);
}

void T_Shop::BuyItem() {
  const std::vector<int>& p = prices(itemType);
  T_Money* money = tMoney.get();
  // The price paid and the thing bought: one transaction.
  const SaveTogether purchase(prefsOf(*this));
  // The window may be confirmed with no valid choice or no wallet; then nothing is paid and it
  // just closes.
  if (carID >= 0 && itemID >= 0 && static_cast<size_t>(itemID) < p.size() && money) {
    // The payment comes first, and ownership is written only when it succeeds, so a refusal leaves
    // the item locked.
    if (money->spend(p[static_cast<size_t>(itemID)], PriceRule::AtLeast)) {
      writeInt(*this, ownedItemKey(itemType, carID, itemID), kYes);
      // A bought item becomes the fitted one too, so the player need not choose it again.
      writeInt(*this, fittedItemKey(itemType, carID), itemID);
      Panels& l = locks(itemType);
      // Only this item's lock changes, so its panel is hidden directly; a kind may have fewer
      // locks than prices.
      if (static_cast<size_t>(itemID) < l.size()) setShown(l[static_cast<size_t>(itemID)], false);
      money->PlayAudio(0);
      if (auto* s = boxSound.get()) s->play();
    } else {
      money->PlayAudio(1);
      // The offer window belongs to the wallet and opens only on this refusal.
      setShown(money->showOfferWindow, true);
    }
  }
  ShowWindow(false);
}

}  // namespace carpark
