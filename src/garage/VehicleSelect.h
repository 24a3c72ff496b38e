// The car showroom of the garage: places one car at a time on the stage, steps through
// the cars, shows price, lock and buy controls, sells cars through the wallet and leads
// to the customisation menus and the accessory shop. "CarID" follows the car on show
// while browsing; leaving with a car that is not owned puts back the car chosen before.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TemplateRef.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace carpark {

class T_Money;

class VehicleSelect : public platform::Component {
 public:
  /// Car templates by car number; each carries the "Player" tag.
  std::vector<platform::TemplateRef> vehicles;
  /// Position and rotation at which the car on show is placed.
  platform::Ref<platform::SceneObject> point;
  /// Price in coins per car number.
  std::vector<int> Values;
  platform::Ref<platform::SceneObject> Lock;
  /// Shown when a purchase lacks coins.
  platform::Ref<platform::SceneObject> Shop;
  platform::Ref<platform::SceneObject> Buy;
  /// Number of the car on show.
  int ID = 0;
  platform::Ref<platform::Text> vehiclePriceText;
  platform::Ref<platform::SceneObject> Loading;
  platform::Ref<T_Money> tMoney;
  platform::Ref<platform::SceneObject> mainMenu;
  platform::Ref<platform::SceneObject> customizeMenu;
  platform::Ref<platform::SceneObject> selectButtons;
  /// Scene the shop button loads.
  std::string shopScene = "Shop";

  void NextCar();
  void PrevCar();
  void SelectCar();
  void BuyCar();
  void buyFromShop();
  void OpenCustomizeMenu();
  /// Back from customising: the garage controls and car buttons return.
  void CloseCustomizeMenu();
  void GoToCustomize(platform::SceneObject* target);

  /// Whether car `id` is owned ("Car" + id holds 3).
  bool owned(int id) const;
  /// The copy of the car on show, or null.
  platform::SceneObject* shownCar() const { return shown_.get(); }
  /// The car "CarID" goes back to when the selection is left with a locked car on show.
  int selectedAtOpen() const { return selectedAtOpen_; }

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void step(int delta);
  void place();
  void refreshLock();
  void refreshPrice();
  /// A stored number that names no car reads as car 0.
  int validCar(int id) const;
  /// Leaving: a locked car on show must not stay chosen. True when the choice went back.
  bool restoreChoice();
  /// The stored car on the stage in place of the one on show.
  void showStoredCar();

  platform::Ref<platform::SceneObject> shown_;
  int selectedAtOpen_ = 0;
  bool started_ = false;
};

}  // namespace carpark
