/*
 * Reads the stored colour number for the car named by CarID and lights the neon with that palette
 * entry; a bad car number or colour leaves the neon as it came.
 */
#include "garage/NeonColorLoader.h"

#include <charconv>

#include "garage/CarMaterials.h"
#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "state/Keys.h"

namespace carpark {

namespace {
constexpr int kNeonColours = 8;
}  // namespace

int NeonColorLoader::carNumber() const {
  int n = -1;
  auto [p, ec] = std::from_chars(CarID.data(), CarID.data() + CarID.size(), n);
  // The whole text has to be the number: "12" gives 12, while "12a", "-3" and empty text give -1.
  if (ec != std::errc() || p != CarID.data() + CarID.size() || n < 0) return -1;
  return n;
}

void NeonColorLoader::onCreate() {
  mat = ownCopyUnder(rootOf(object()), mat);
}

void NeonColorLoader::light(platform::Color color) {
  applyNeon(mat.get(), &object(), color);
}

void NeonColorLoader::onStart() {
  const int car = carNumber();
  if (car < 0) return;
  const int v = readInt(*this, keys::neonColor(car));
  // Two limits hold: with 5 colours, a stored 6 passes the first and fails the palette check.
  if (v < 0 || v >= kNeonColours || !inPalette(v, static_cast<int>(Colors.size()))) return;
  light(Colors[static_cast<size_t>(v)]);
}

}  // namespace carpark
