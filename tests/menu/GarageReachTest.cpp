// What a player can reach from the garage's own menu: the statistics panel behind STATS,
// showing the stored record.
#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "support/World.h"

namespace {

namespace keys = carpark::keys;

// Builds the garage from the game's own scene setup rather than a reduced one, so the object paths
// and button bindings used here are those the setup creates.
TEST(GarageReach, StatsOpensTheStatisticsPanelWithTheStoredRecord) {
  testsupport::World world;
  carpark::GameConfig config;
  carpark::setupSceneData(world.engine(), config);
  auto& store = world.engine().provide(platform::PreferenceStore::inMemory());
  // Marks the save as already started; without it the first start would write a new player's state
  // over the numbers below.
  store.setInt(keys::kFirstRun, carpark::kYes);
  // Every value is different, so two rows that were swapped would be noticed.
  store.setInt(keys::kTotalPassed, 7);
  store.setInt(keys::kTotalFailed, 2);
  store.setInt(keys::kPassedLevels, 5);
  store.setInt(keys::kTotalCollisions, 11);
  store.setInt(keys::kCoins, 1403);
  store.setInt(keys::kLevelXp, 25);
  ASSERT_TRUE(world.engine().loadSceneNow("Garage"));
  world.frames(2);
  // The second argument lets the search find the panel although it is still inactive.
  platform::SceneObject* panel = world.scene().find("/GarageMenu/Canvas/StatsPanel", true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());

  platform::SceneObject* stats = world.scene().find("/GarageMenu/Canvas/MainMenu/Stats");
  ASSERT_NE(stats, nullptr);
  stats->getComponent<platform::Button>()->click();
  world.frames(2);
  ASSERT_TRUE(panel->activeSelf());
  // Reads the text a row shows, found by the row's name below the panel's box.
  auto shown = [&](const char* row) {
    return world.scene().find("/GarageMenu/Canvas/StatsPanel/Box/" + std::string(row) + "/Value")
        ->getComponent<platform::Text>()
        ->text;
  };
  EXPECT_EQ(shown("Passed"), "7");
  EXPECT_EQ(shown("Failed"), "2");
  // Won counts levels passed and Passed counts passes: going through one level twice adds two to
  // the latter, hence 5 beside 7.
  EXPECT_EQ(shown("Won"), "5");
  EXPECT_EQ(shown("Collisions"), "11");
  EXPECT_EQ(shown("Coins"), "1403 $");
  EXPECT_EQ(shown("Experience"), "25");
  // The bar takes the experience points as they are, 25 and not a fraction of one.
  EXPECT_FLOAT_EQ(world.scene()
                      .find("/GarageMenu/Canvas/StatsPanel/Box/XpBar")
                      ->getComponent<platform::Slider>()
                      ->value(),
                  25.0f);

  // Its CLOSE button takes the player back to the menu.
  world.scene()
      .find("/GarageMenu/Canvas/StatsPanel/Box/Close")
      ->getComponent<platform::Button>()
      ->click();
  world.frames(1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
