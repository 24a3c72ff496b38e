/*
 * Mirrors the shop's pending purchase into the window's two texts. The shop component holds the
 * kind and item number; this one reads them on enabling and again late in each frame, so a newly
 * tapped part shows up without any call from the shop.
 */
#include "garage/ShopOffer.h"

#include "garage/GarageRules.h"
#include "garage/T_Shop.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace carpark {

// With roof names "None" and "Sport", id 0 gives "Take the roof off for", id 1 gives "Buy Sport
// roof for" and id 2, past the list, gives "Buy this roof for".
std::string ShopOffer::offerText(ItemType type, int id) const {
  const std::vector<std::string>& names = type == ItemType::Ring   ? ringNames
                                          : type == ItemType::Roof ? roofNames
                                                                   : spoilerNames;
  const char* kind = type == ItemType::Ring ? "rims" : type == ItemType::Roof ? "roof" : "spoiler";
  if (id < 0 || static_cast<size_t>(id) >= names.size() || names[static_cast<size_t>(id)].empty())
    return std::string("Buy this ") + kind + " for";
  // The free first entry of a kind is the part taken off.
  if (names[static_cast<size_t>(id)] == "None") return std::string("Take the ") + kind + " off for";
  return "Buy " + names[static_cast<size_t>(id)] + " " + kind + " for";
}

void ShopOffer::onEnable() {
  refresh();
}

void ShopOffer::onLateFrame() {
  refresh();
}

void ShopOffer::refresh() {
  // The search is repeated at each refresh until a shop is found; until then both texts stay as
  // they are.
  if (!shop) shop = scene().findComponent<T_Shop>();
  T_Shop* s = shop.get();
  if (!s) return;
  const std::string question = offerText(s->itemType, s->itemID);
  // The text is written only when it differs, so an unchanged offer does not touch the widget
  // every frame.
  if (auto* t = title.get(); t && t->text != question) t->text = question;
  const std::vector<int>& prices = s->prices(s->itemType);
  const int id = s->itemID;
  // The wallet's own format; the coin beside it stands for the currency.
  const std::string cost = id >= 0 && static_cast<size_t>(id) < prices.size()
                               ? balanceText(prices[static_cast<size_t>(id)])
                               : std::string();
  if (auto* p = price.get(); p && p->text != cost) p->text = cost;
}

}  // namespace carpark
