/*
 * Keeps a ring behind the tile that matches the car's present choice, working it out afresh in
 * each late frame. onLateFrame asks chosen() for an index and copies that tile's placement to the
 * ring. Paint is read back from the body's material, while the other choices come from the value
 * stored for the chosen car. An index without a tile hides the ring.
 */
#include "garage/ChoiceMark.h"

#include <cmath>

#include "garage/ColorLoader.h"
#include "garage/ColorPicker.h"
#include "garage/GarageStore.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/ui/UiRect.h"
#include "state/Keys.h"

namespace carpark {

namespace {

bool sameColour(platform::Color a, platform::Color b) {
  // About half an 8-bit colour step (1/255), so neighbouring shades still count as different.
  constexpr float kClose = 1.0f / 512.0f;
  return std::fabs(a.r - b.r) < kClose && std::fabs(a.g - b.g) < kClose &&
         std::fabs(a.b - b.b) < kClose;
}

}  // namespace

int ChoiceMark::chosen() const {
  const int car = chosenCar(*this);
  if (choice == "Paint") {
    // The paint has three writers (the buttons, the steppers, the car's own start); the
    // ring follows what the body shows.
    platform::SceneObject* shown = carOnShow(*this);
    const ColorLoader* loader = shown ? shown->getComponentInChildren<ColorLoader>(true) : nullptr;
    const ColorPicker* picker = object().getComponentInParent<ColorPicker>();
    // Without a body material or a ColorPicker above this row there is nothing to compare, so no
    // tile matches.
    if (!loader || !loader->mat || !picker) return -1;
    const platform::Color now = loader->mat->color();
    for (size_t i = 0; i < picker->Colors.size(); ++i)
      if (sameColour(picker->Colors[i], now)) return static_cast<int>(i);
    return -1;
  }
  if (choice == "Neon") return readInt(*this, keys::neonColor(car));
  if (choice == "Rim") return readInt(*this, keys::ringId(car));
  if (choice == "Roof") return readInt(*this, keys::roofId(car));
  if (choice == "Spoiler") return readInt(*this, keys::spoilerId(car));
  return -1;
}

void ChoiceMark::onLateFrame() {
  platform::SceneObject* r = ring.get();
  if (!r) return;
  const int i = chosen();
  platform::SceneObject* tile = i >= 0 && static_cast<size_t>(i) < tiles.size()
                                    ? tiles[static_cast<size_t>(i)].get()
                                    : nullptr;
  const auto* from = tile ? tile->getComponent<platform::UiRect>() : nullptr;
  auto* to = r->getComponent<platform::UiRect>();
  if (!from || !to) {
    if (r->activeSelf()) r->setActive(false);
    return;
  }
  // The size is not copied, so the ring keeps its own.
  to->anchorMin = from->anchorMin;
  to->anchorMax = from->anchorMax;
  to->pivot = from->pivot;
  to->anchoredPosition = from->anchoredPosition;
  if (!r->activeSelf()) r->setActive(true);
}

}  // namespace carpark
