/*
 * Stores a picked paint for the chosen car, then recolours the body on show.
 */
#include "garage/ColorPicker.h"

#include "garage/ColorLoader.h"
#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "state/Keys.h"

namespace carpark {

void ColorPicker::SetColor(int id) {
  if (!inPalette(id, static_cast<int>(Colors.size()))) return;
  writeInt(*this, keys::carColor(chosenCar(*this)), id);
  platform::SceneObject* car = carOnShow(*this);
  ColorLoader* loader = car ? car->getComponentInChildren<ColorLoader>(true) : nullptr;
  // The choice is already stored by now, so it is kept even without a body to paint.
  if (!loader || !loader->mat) return;
  // Lets the steppers continue from this colour.
  loader->CarID = id;
  loader->mat->setColor(Colors[static_cast<size_t>(id)]);
}

}  // namespace carpark
