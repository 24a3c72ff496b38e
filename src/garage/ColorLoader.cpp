#include "garage/ColorLoader.h"

#include <algorithm>

#include "garage/CarMaterials.h"
#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "state/Keys.h"

namespace carpark {

namespace {
// The steppers stay within the first seven colours.
constexpr int kLastSteppedPaint = 6;
}  // namespace

void ColorLoader::onCreate() {
  instance = this;
  mat = ownCopyUnder(rootOf(object()), mat);
}

void ColorLoader::onStart() {
  const int car = carIndex >= 0 ? carIndex : chosenCar(*this);
  const std::string key = keys::carColor(car);
  // An absent key keeps the template's own colour; a stored one outside the palette too.
  auto* store = prefsOf(*this);
  if (!store || !store->hasKey(key)) return;
  const int stored = store->getInt(key);
  if (!inPalette(stored, static_cast<int>(Colors.size()))) return;
  CarID = stored;
  paint(stored);
}

void ColorLoader::paint(int index) {
  if (!mat || !inPalette(index, static_cast<int>(Colors.size()))) return;
  mat->setColor(Colors[static_cast<size_t>(index)]);
}

void ColorLoader::storeAndApply() {
  writeInt(*this, keys::kCarColor, CarID);
  // The car's start restores its own key; without this a colour stepped to would be
  // lost the next time the car is placed.
  writeInt(*this, keys::carColor(carIndex >= 0 ? carIndex : chosenCar(*this)), CarID);
  paint(CarID);
}

void ColorLoader::NextCar() {
  const int last = std::min(kLastSteppedPaint, static_cast<int>(Colors.size()) - 1);
  CarID = nextPaintIndex(CarID, last);
  storeAndApply();
}

void ColorLoader::Previous() {
  CarID = previousPaintIndex(CarID);
  storeAndApply();
}

}  // namespace carpark
