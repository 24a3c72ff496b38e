/*
 * Decides whether developer shortcuts are on and carries out the wipe and the coin gifts. The
 * functions that change the store do not check that setting themselves, so callers must do it
 * first.
 */
#include "state/Developer.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "state/Balance.h"
#include "state/Keys.h"

namespace carpark {

DeveloperSettings developerSettingsFor(bool developerFlag, const char* environmentValue) {
  // The null test comes first because building a string_view from a null pointer is undefined.
  const bool fromEnvironment = environmentValue && std::string_view(environmentValue) == "1";
  return DeveloperSettings{developerFlag || fromEnvironment};
}

DeveloperSettings developerSettingsFromEnvironment(bool developerFlag) {
  return developerSettingsFor(developerFlag, std::getenv("CARPARK_DEVELOPER"));
}

void developerReset(platform::PreferenceStore& store) {
  store.deleteAll();
}

void developerResetAndLog(platform::PreferenceStore& store) {
  developerReset(store);
  platform::logInfo("All saved data deleted");
}

void addDeveloperCoins(platform::PreferenceStore& store) {
  // Goes through addToStored so that repeated presses stop at the limit.
  addToStored(store, keys::kCoins, kDeveloperCoins);
}

void addWalletDeveloperMoney(platform::PreferenceStore& store, std::string_view key) {
  addToStored(store, key, kWalletDeveloperMoney);
}

}  // namespace carpark
