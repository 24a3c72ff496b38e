// The accessory shop: prices, locks and price labels of the rims, roofs and spoilers, the
// purchase window of a locked item, and the purchase itself through the wallet. The
// selection components (T_RingSelection, ...) bind the item buttons and call in here.
#pragma once

#include <vector>

#include "garage/ItemType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class SceneObject;
class Text;
}  // namespace platform

namespace carpark {

class T_Money;

class T_Shop : public platform::Component {
 public:
  using Panels = std::vector<platform::Ref<platform::SceneObject>>;
  using Labels = std::vector<platform::Ref<platform::Text>>;

  platform::Ref<platform::SceneObject> shopWindow;
  /// The pending purchase: car, item and kind of the last locked item chosen.
  int carID = 0;
  int itemID = 0;
  ItemType itemType = ItemType::Ring;
  platform::Ref<platform::AudioSource> boxSound;
  std::vector<int> ringPrice;
  Panels ringLocks;
  Labels ringPriceTexts;
  std::vector<int> roofPrice;
  Panels roofLocks;
  Labels roofPriceTexts;
  std::vector<int> spoilerPrice;
  Panels spoilerLocks;
  Labels spoilerPriceTexts;
  platform::Ref<T_Money> tMoney;

  void ShowWindow(bool state);
  /// Buys the pending item when the wallet's fresh balance covers its price.
  void BuyItem();

  std::vector<int>& prices(ItemType type);
  Panels& locks(ItemType type);
  Labels& priceTexts(ItemType type);
  /// Item `id` of `type` chosen for car `car` (already previewed on it): stored as fitted
  /// when owned, else made the pending purchase with the window open. A negative id or
  /// one without a price does nothing.
  void choose(ItemType type, int car, int id);
  /// Shows the lock of every item of `type` that car `car` does not own.
  void updateLocks(ItemType type, int car);
  /// Each price label of `type` = its price in plain decimal.
  void labelPrices(ItemType type);

  void onCreate() override;
};

}  // namespace carpark
