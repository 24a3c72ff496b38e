// Small helpers the menus share: showing a panel that may be missing, the saved store and
// a tap of a menu's sound.
#pragma once

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Engine;
class PreferenceStore;
}  // namespace platform

namespace carpark::menu {

/// Shows or hides `panel`; nothing when the scene left it empty.
inline void showPanel(const platform::Ref<platform::SceneObject>& panel, bool show) {
  if (panel) panel->setActive(show);
}

/// Opens `url` in the system browser (http and https only; headless runs log it).
void openLink(platform::Engine& engine, std::string_view url);

/// The engine's preference store (always installed by the game; null in bare test engines).
platform::PreferenceStore* preferences(platform::Engine& engine);

}  // namespace carpark::menu
