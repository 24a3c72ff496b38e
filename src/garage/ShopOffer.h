// The accessory shop's purchase window says what is for sale: the part's name and kind and
// its price beside the coin ("Buy Turbine rims for" / 300), kept up to date while the
// window stays open and the player taps another locked part.
#pragma once

#include <string>
#include <vector>

#include "garage/ItemType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {

class T_Shop;

class ShopOffer : public platform::Component {
 public:
  /// The shop whose pending purchase is shown; the scene's own when not set.
  platform::Ref<T_Shop> shop;
  platform::Ref<platform::Text> title;
  platform::Ref<platform::Text> price;
  /// The parts' names by item number, as their tiles show them.
  std::vector<std::string> ringNames, roofNames, spoilerNames;

  /// "Buy Turbine rims for", or the plain question when the part has no name.
  std::string offerText(ItemType type, int id) const;

  void onEnable() override;
  void onLateFrame() override;

 private:
  void refresh();
};

}  // namespace carpark
