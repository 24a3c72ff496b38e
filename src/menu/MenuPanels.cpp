#include "menu/MenuPanels.h"

#include "platform/app/LinkOpener.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace carpark::menu {

platform::PreferenceStore* preferences(platform::Engine& engine) {
  return engine.find<platform::PreferenceStore>();
}

void openLink(platform::Engine& engine, std::string_view url) {
  // Checked there (http and https only, no shell); a headless run only logs it.
  platform::LinkOpener::of(engine).open(url);
}

}  // namespace carpark::menu
