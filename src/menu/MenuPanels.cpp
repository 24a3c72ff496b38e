#include "menu/MenuPanels.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace carpark::menu {

platform::PreferenceStore* preferences(platform::Engine& engine) {
  return engine.find<platform::PreferenceStore>();
}

void openLink(platform::Engine& engine, std::string_view url) {
  (void)engine;
  // The browser opener lives in the app layer, which the menu library does not link yet;
  // until it does, the link is only logged.
  platform::logInfo("Open link: " + std::string(url));
}

}  // namespace carpark::menu
