#include "menu/MenuPanels.h"

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace carpark {

platform::PreferenceStore* preferences(platform::Engine& engine) {
  return engine.find<platform::PreferenceStore>();
}

}  // namespace carpark
