// The garage's upgrade menu: shows the engine, speed and brake levels (0 to 10) of the
// chosen car with the price of the next step, and sells one step at a time through the
// wallet. A step needs a balance above its price.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): controlls.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Image;
class SceneObject;
class Text;
}  // namespace platform

namespace carpark {

class T_Money;

class UpgradeSystem : public platform::Component {
 public:
  int tEngine = 0;
  int tSpeed = 0;
  int tBrake = 0;
  int maxUpgradeLevel = 10;
  platform::Ref<platform::Text> EngineTXT;
  platform::Ref<platform::Text> SpeedTXT;
  platform::Ref<platform::Text> BrakeTXT;
  /// Price of the step from level i to i + 1 at index i (10 entries).
  std::vector<int> enginePrice;
  std::vector<int> speedPrice;
  std::vector<int> brakePrice;
  platform::Ref<platform::Text> enginePriceText;
  platform::Ref<platform::Text> speedPriceText;
  platform::Ref<platform::Text> brakePriceText;
  platform::Ref<platform::AudioSource> boxSound;
  /// Shown when a step lacks coins.
  platform::Ref<platform::SceneObject> Shop;
  platform::Ref<T_Money> tMoney;
  platform::Ref<platform::SceneObject> upgradeMenu;
  platform::Ref<platform::SceneObject> controlls;
  /// Optional level bars, filled to level / maxUpgradeLevel.
  platform::Ref<platform::Image> engineBar;
  platform::Ref<platform::Image> speedBar;
  platform::Ref<platform::Image> brakeBar;

  void LoadUpgrade();
  void EngineUpgrade();
  void SpeedUpgrade();
  void BrakeUpgrade();
  void ToggleUpgradeMenu(platform::SceneObject* target);
  void OpenUpgrade();

  void onStart() override;

 private:
  struct Track;
  Track track(int which);
  void buyStep(const Track& t);
  void showTrack(const Track& t);
};

}  // namespace carpark
