/*
 * Saves the chosen control type in the preference store and hides a given panel; neither call
 * depends on the other.
 */
#include "vehicle/ControllSelection.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"

namespace carpark {

// Only the stored value changes here; no live input component is touched.
void ControllSelection::SelectControl(int id) {
  platform::PreferenceStore* store = engine().find<platform::PreferenceStore>();
  if (!store) {
    platform::logError("ControllSelection: no preference store, control type not kept");
    return;
  }
  store->setInt(keys::kControlType, id);
}

void ControllSelection::SetFalse(platform::SceneObject* panel) {
  if (panel) panel->setActive(false);
}

}  // namespace carpark
