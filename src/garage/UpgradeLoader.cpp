/*
 * Copies the stored upgrade levels into the car's controller once at start, each level picking an
 * entry from its own table; where a table is empty, the controller keeps the value it had.
 */
#include "garage/UpgradeLoader.h"

#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "platform/core/SceneObject.h"
#include "state/Keys.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

namespace {
// The entry for a stored level; a damaged save or a short table takes the nearest entry.
bool entryFor(const std::vector<float>& table, int level, float& out) {
  if (table.empty()) return false;
  // The last index is the upper bound: with 11 entries, a stored 14 takes entry 10 and a stored -2
  // takes entry 0.
  out = table[static_cast<size_t>(clampUpgradeLevel(level, static_cast<int>(table.size()) - 1))];
  return true;
}
}  // namespace

bool UpgradeLoader::skipsUpgrades(std::string_view sceneName) {
  return sceneName.find("Garage") != std::string_view::npos ||
         sceneName.find("Menu") != std::string_view::npos;
}

void UpgradeLoader::onStart() {
  if (skipsUpgrades(scene().name())) return;
  car = object().getComponent<VehicleController2017>();
  VehicleController2017* c = car.get();
  if (!c) return;
  const int id = chosenCar(*this);
  entryFor(enginePower, readInt(*this, keys::engine(id)), c->enginePower);
  entryFor(maxSpeed, readInt(*this, keys::speed(id)), c->maxSpeed);
  entryFor(brakeUpgrade, readInt(*this, keys::brake(id)), c->brakePower);
}

}  // namespace carpark
