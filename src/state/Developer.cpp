#include "state/Developer.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "state/Keys.h"

namespace carpark {

namespace {

void addSaturating(platform::PreferenceStore& store, std::string_view key, int32_t amount) {
  const int64_t sum = static_cast<int64_t>(store.getInt(key)) + amount;
  const int64_t max = std::numeric_limits<int32_t>::max();
  store.setInt(key, static_cast<int32_t>(sum > max ? max : sum));
}

}  // namespace

DeveloperSettings developerSettingsFor(bool developerFlag, const char* environmentValue) {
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
  addSaturating(store, keys::kCoins, kDeveloperCoins);
}

void addWalletDeveloperMoney(platform::PreferenceStore& store, std::string_view key) {
  addSaturating(store, key, kWalletDeveloperMoney);
}

}  // namespace carpark
