// What the ads layer has on screen, drawn over the game: the full-screen ad as a panel the
// player closes (a rewarded one counts its seconds down first) and each loaded banner as a
// rectangle at its place. Sits beside the facade, so it survives scene loads with it; the
// UI it builds lives on a canvas above every other.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class Text;
class UiRect;
}  // namespace platform

namespace carpark {

class AdsScreen : public platform::Component {
 public:
  /// Canvas order: above the game's UI.
  int sortOrder = 1000;

  void onCreate() override;
  void onLateFrame() override;

 private:
  platform::Ref<platform::SceneObject> overlay_;
  platform::Ref<platform::Text> title_;
  platform::Ref<platform::Text> countdown_;
  platform::Ref<platform::SceneObject> canvas_;
  std::vector<platform::Ref<platform::SceneObject>> banners_;
  platform::SceneObject& bannerSlot(size_t i);
};

}  // namespace carpark
