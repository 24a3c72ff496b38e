/*
 * Turns the stored car number into a clone of one of the marker's templates, with car 0 standing
 * in for a number out of range.
 */
#include "vehicle/VehicleLoader.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"

namespace carpark {

void VehicleLoader::onCreate() {
  if (scene().findWithTag("Player")) return;
  if (Vehicle.empty()) {
    platform::logError("VehicleLoader: no car templates on '" + object().path() + "'");
    return;
  }
  int carId = 0;
  // Without a preference store the number stays 0, so the first template is spawned.
  if (auto* store = engine().find<platform::PreferenceStore>()) carId = store->getInt(keys::kCarId);
  // A save from a build with more cars (or an edited one) must not crash the level.
  if (carId < 0 || static_cast<size_t>(carId) >= Vehicle.size()) {
    platform::logWarning("VehicleLoader: CarID " + std::to_string(carId) + " has no car (" +
                         std::to_string(Vehicle.size()) + " templates), using car 0");
    carId = 0;
  }
  // The index is in range here: the list is not empty, and the check above replaced a negative
  // number before this cast could make it huge.
  spawned_ = platform::instantiateTemplate(scene(), Vehicle[static_cast<size_t>(carId)], nullptr,
                                           transform().position(), transform().rotation());
}

}  // namespace carpark
