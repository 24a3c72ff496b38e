/*
 * Steps one material through its own palette and keeps the index under the shared kCarColor key,
 * which ColorLoader's steppers write too. NextColor and PevColor bypass that index and step the
 * ColorLoader created last.
 */
#include "garage/CustomizeCar.h"

#include <algorithm>

#include "garage/ColorLoader.h"
#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "platform/render/Material.h"
#include "state/Keys.h"

namespace carpark {

namespace {
constexpr int kLastSteppedPaint = 6;

void applyTo(platform::Material* m, const std::vector<platform::Color>& palette, int index) {
  if (m && inPalette(index, static_cast<int>(palette.size())))
    m->setColor(palette[static_cast<size_t>(index)]);
}
}  // namespace

void CustomizeCar::onEnable() {
  index = readInt(*this, keys::kCarColor);
  applyTo(carMat.get(), carColor, index);
}

void CustomizeCar::storeAndApply() {
  writeInt(*this, keys::kCarColor, index);
  applyTo(carMat.get(), carColor, index);
}

void CustomizeCar::NextCar() {
  // Seven or more colours stop at 6, four stop at 3. An empty palette gives -1, so index 0 stays
  // put and applyTo paints nothing.
  index = nextPaintIndex(index, std::min(kLastSteppedPaint, static_cast<int>(carColor.size()) - 1));
  storeAndApply();
}

void CustomizeCar::Previous() {
  index = previousPaintIndex(index);
  storeAndApply();
}

void CustomizeCar::NextColor() {
  if (auto* l = ColorLoader::instance.get()) l->NextCar();
}

void CustomizeCar::PevColor() {
  if (auto* l = ColorLoader::instance.get()) l->Previous();
}

}  // namespace carpark
