/*
 * Checks when the developer settings are switched on and what the developer actions do to an
 * in-memory store: adding money under one key without touching another, and wiping everything with
 * or without a log line.
 */
#include "state/Developer.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Log.h"
#include "state/Keys.h"

namespace carpark {
namespace {

using platform::PreferenceStore;

// A null env stands for an unset variable. Only the exact text 1 switches the settings on, and the
// flag does so whatever the variable holds, even 0.
TEST(DeveloperSettings, OffUnlessAskedFor) {
  EXPECT_FALSE(DeveloperSettings{}.enabled);
  struct Case {
    bool flag;
    const char* env;
    bool enabled;
  };
  const Case cases[] = {
      {false, nullptr, false}, {false, "", false}, {false, "0", false},   {false, "true", false},
      {false, "11", false},    {false, "1", true}, {true, nullptr, true}, {true, "0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(developerSettingsFor(c.flag, c.env).enabled, c.enabled)
        << c.flag << " " << (c.env ? c.env : "(unset)");
  }
}

TEST(DeveloperKeys, MoneyIsAddedToTheRightKeyAndStopsAtTheLimit) {
  auto store = PreferenceStore::inMemory();
  addDeveloperCoins(*store);
  EXPECT_EQ(store->getInt(keys::kCoins), 14000);
  addDeveloperCoins(*store);
  EXPECT_EQ(store->getInt(keys::kCoins), 28000);

  addWalletDeveloperMoney(*store, "Wallet");
  EXPECT_EQ(store->getInt("Wallet"), 1000000);
  EXPECT_EQ(store->getInt(keys::kCoins), 28000);

  // Ten below the maximum, adding 14000 would overflow, so the balance must stop at the maximum.
  const int32_t max = std::numeric_limits<int32_t>::max();
  store->setInt(keys::kCoins, max - 10);
  addDeveloperCoins(*store);
  EXPECT_EQ(store->getInt(keys::kCoins), max);  // not wrapped to a debt
  store->setInt("Wallet", max - 1);
  addWalletDeveloperMoney(*store, "Wallet");
  EXPECT_EQ(store->getInt("Wallet"), max);
}

TEST(DeveloperKeys, GarageResetWipesAndSaysSo) {
  auto store = PreferenceStore::inMemory();
  store->setInt(keys::kCoins, 5);
  platform::LogCapture log;
  developerReset(*store);
  EXPECT_EQ(log.lines().size(), 0u);

  // The first reset emptied the store, so a value is put back to give the second one something to
  // wipe. The capture still holds no lines, so the single line found later comes from the logging
  // variant.
  store->setInt(keys::kCoins, 5);
  developerResetAndLog(*store);
  EXPECT_TRUE(store->entries().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "All saved data deleted");
}

}  // namespace
}  // namespace carpark
