/*
 * Follows an upgrade level from purchase to use. The garage sells a step for stored coins and
 * saves the level under the track's name and the car's number; the car's own loader later turns
 * the stored levels into engine, speed and brake values. The tests fill the store before loading a
 * scene and read the result from the store, the labels or the car's controller.
 */
#include "GarageFixture.h"
#include "garage/UpgradeLoader.h"
#include "garage/UpgradeSystem.h"
#include "platform/ui/Text.h"
#include "vehicle/VehicleController2017.h"

namespace garagetest {
namespace {

class UpgradeTest : public GarageTest {
 protected:
  carpark::UpgradeSystem& open(int coins) {
    // FirstRun and Car0 get the values a first start leaves behind, and they must be stored before
    // the scene loads.
    store().setInt("FirstRun", 3);
    store().setInt("Car0", 3);
    store().setInt("Coins", coins);
    loadAssetScene("Garage");
    auto& up = the<carpark::UpgradeSystem>();
    up.LoadUpgrade();
    return up;
  }
};

TEST_F(UpgradeTest, LevelNineToTenShowsCompletedAndThenNothingHappens) {
  store().setInt("Engine0", 9);
  auto& up = open(100000);
  EXPECT_EQ(up.EngineTXT->text, "9 /10");
  up.EngineUpgrade();
  EXPECT_EQ(store().getInt("Engine0"), 10);
  EXPECT_EQ(up.EngineTXT->text, "10 /10");
  EXPECT_EQ(up.enginePriceText->text, "Completed");
  const int coins = store().getInt("Coins");
  // Counting writes tells saving the same value again from not saving at all, which reading the
  // keys back cannot.
  const auto writes = store().writeCount();
  up.EngineUpgrade();
  EXPECT_EQ(store().getInt("Engine0"), 10);
  EXPECT_EQ(store().getInt("Coins"), coins);
  EXPECT_EQ(store().writeCount(), writes) << "a finished track writes nothing";
  EXPECT_FALSE(up.Shop->activeSelf());
}

// A step needs more coins than its price: 100 against 100 opens the shop window and buys nothing,
// while 101 buys and leaves 1.
TEST_F(UpgradeTest, EqualBalanceIsRefusedOneMoreBuys) {
  auto& up = open(100);
  ASSERT_EQ(up.enginePrice[0], 100);
  up.EngineUpgrade();
  EXPECT_EQ(store().getInt("Engine0"), 0);
  EXPECT_TRUE(up.Shop->activeSelf());
  store().setInt("Coins", 101);
  up.EngineUpgrade();
  EXPECT_EQ(store().getInt("Engine0"), 1);
  EXPECT_EQ(store().getInt("Coins"), 1);
}

TEST_F(UpgradeTest, EachTrackAndCarHasItsOwnKey) {
  // Stored before open(), so that the garage loads with car 2 as the current car.
  store().setInt("CarID", 2);
  store().setInt("Car2", 3);
  auto& up = open(100000);
  up.EngineUpgrade();
  up.SpeedUpgrade();
  up.SpeedUpgrade();
  up.BrakeUpgrade();
  EXPECT_EQ(store().getInt("Engine2"), 1);
  EXPECT_EQ(store().getInt("Speed2"), 2);
  EXPECT_EQ(store().getInt("Brake2"), 1);
  EXPECT_EQ(store().getInt("Engine0"), 0);
  EXPECT_EQ(up.SpeedTXT->text, "2 /10");
}

// The car's loader: stored levels become the controller's values, except in garage and
// menu scenes.
TEST_F(UpgradeTest, TheLoaderAppliesLevelsOnlyOutsideGarageAndMenuScenes) {
  store().setInt("CarID", 3);
  store().setInt("Engine3", 2);
  store().setInt("Speed3", 10);
  store().setInt("Brake3", 99);  // a damaged save takes the top entry
  // "MyGarage" shows that part of the name is enough to skip, and lower-case "garage" that case
  // matters: it counts as a level, so upgrades apply there.
  for (const char* name : {"Garage", "MyGarage", "MainMenu", "Day_Car", "garage"}) {
    loadScene(name, [](platform::Scene&) {});
    auto* car = spawnCar(3);
    frames(1);
    auto* c = car->getComponent<carpark::VehicleController2017>();
    auto* loader = car->getComponent<carpark::UpgradeLoader>();
    const bool skips = carpark::UpgradeLoader::skipsUpgrades(name);
    EXPECT_EQ(skips, std::string(name).find("Garage") != std::string::npos ||
                         std::string(name).find("Menu") != std::string::npos);
    // Where upgrades are skipped the car keeps its own 1900, 95 and 1800. Elsewhere the stored
    // level is the index into the loader's table: 2 takes entry 2, and 99 is held to entry 10.
    EXPECT_FLOAT_EQ(c->enginePower, skips ? 1900.0f : loader->enginePower[2]) << name;
    EXPECT_FLOAT_EQ(c->maxSpeed, skips ? 95.0f : loader->maxSpeed[10]) << name;
    EXPECT_FLOAT_EQ(c->brakePower, skips ? 1800.0f : loader->brakeUpgrade[10]) << name;
  }
}

}  // namespace
}  // namespace garagetest
