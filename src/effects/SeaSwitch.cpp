/*
 * Decides once, at start: without a preference store the water is hidden, and a later change of
 * the setting isn't picked up here.
 */
#include "effects/SeaSwitch.h"

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"

namespace carpark {

void SeaSwitch::onStart() {
  platform::SceneObject* water = sea.get();
  if (!water) return;
  const auto* store = engine().find<platform::PreferenceStore>();
  water->setActive(store && store->getInt(keys::kSea) == kYes);
}

}  // namespace carpark
