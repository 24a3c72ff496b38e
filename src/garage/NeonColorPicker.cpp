/*
 * Turns a button's palette index into a stored choice and a lit neon, using this component's own
 * colours for the light.
 */
#include "garage/NeonColorPicker.h"

#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "garage/NeonColorLoader.h"
#include "platform/core/SceneObject.h"
#include "state/Keys.h"

namespace carpark {

void NeonColorPicker::SetColor(int id) {
  if (!inPalette(id, static_cast<int>(Colors.size()))) return;
  // Stored before the neon is looked up, so a missing neon does not stop the write.
  writeInt(*this, keys::neonColor(chosenCar(*this)), id);
  platform::SceneObject* neon = scene().findWithTag("Neon");
  NeonColorLoader* loader = neon ? neon->getComponent<NeonColorLoader>() : nullptr;
  if (loader) loader->light(Colors[static_cast<size_t>(id)]);
}

}  // namespace carpark
