/*
 * Loads the stored ghost choice into a toggle at start and writes the toggle back when Set_Ghost
 * is called.
 */
#include "replay/GhostSwitch.h"

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Toggle.h"
#include "state/Keys.h"

namespace carpark::replay {

void GhostSwitch::onStart() {
  const auto* store = engine().find<platform::PreferenceStore>();
  // No store, or any value but kYes, shows as off.
  if (platform::Toggle* t = toggle.get())
    t->setIsOnWithoutNotify(store && store->getInt(keys::kGhost) == kYes);
}

void GhostSwitch::Set_Ghost() {
  platform::Toggle* t = toggle.get();
  auto* store = engine().find<platform::PreferenceStore>();
  if (t && store) store->setInt(keys::kGhost, t->isOn() ? kYes : 0);
}

}  // namespace carpark::replay
