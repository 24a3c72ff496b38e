// The graphics quality tier: measured and stored on a first start, applied from the store
// afterwards without measuring, a damaged value replaced, the player's anti-aliasing kept
// over it, and the settings panel's row stepping it.
#include "menu/QualityChoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/GameSetup.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Quality.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "support/World.h"

namespace {

namespace keys = carpark::keys;
namespace menu = carpark::menu;
using platform::Quality;
using platform::QualityTier;

// Holds a world with an in-memory store and counts probe calls, so a test can tell a tier that was
// measured from one that was read back.
class QualityChoice : public ::testing::Test {
 protected:
  QualityChoice() : store(world.engine().provide(platform::PreferenceStore::inMemory())) {}

  // A probe that reports `ms` and counts how often it was asked.
  std::function<std::optional<double>()> probe(std::optional<double> ms) {
    // Captures the fixture to count in its own member, and the reading by value because the
    // function outlives this call. An empty reading stands for a probe that could not measure.
    return [this, ms] {
      ++measured;
      return ms;
    };
  }
  Quality& quality() { return Quality::of(world.engine()); }

  // Must stay declared before the store: members are built in declaration order, and the store
  // reference is bound to an object this world's engine provides.
  testsupport::World world;
  platform::PreferenceStore& store;
  int measured = 0;
};

TEST_F(QualityChoice, AFirstStartMeasuresOnceAndStoresTheTierItPicks) {
  struct Row {
    double ms;
    QualityTier tier;
  };
  // The rows sit on each limit and 0.1 ms above it, which fixes the limits as inclusive. Zero and
  // NaN are no believable readings and must end at Low, although 0 is below the limit for High.
  for (Row r : {Row{4.0, QualityTier::High}, Row{menu::kHighProbeMs, QualityTier::High},
                Row{menu::kHighProbeMs + 0.1, QualityTier::Medium},
                Row{menu::kMediumProbeMs, QualityTier::Medium},
                Row{menu::kMediumProbeMs + 0.1, QualityTier::Low}, Row{400.0, QualityTier::Low},
                Row{0.0, QualityTier::Low}, Row{std::numeric_limits<double>::quiet_NaN(), QualityTier::Low}}) {
    // Without this the tier stored by the row before would be applied and the probe never asked.
    store.deleteAll();
    measured = 0;
    EXPECT_EQ(menu::chooseQualityTier(world.engine(), probe(r.ms)), r.tier) << r.ms;
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(store.getInt(keys::kQualityTier), static_cast<int>(r.tier)) << r.ms;
    EXPECT_EQ(quality().tier, r.tier);
    // Compares a preset value as well, since the tier field could be right while its settings were
    // not applied.
    EXPECT_EQ(quality().shadowResolution, Quality::preset(r.tier).shadowResolution);
  }
}

TEST_F(QualityChoice, AStoredTierIsAppliedWithoutMeasuring) {
  for (QualityTier t : {QualityTier::Low, QualityTier::Medium, QualityTier::High}) {
    store.setInt(keys::kQualityTier, static_cast<int>(t));
    measured = 0;
    // The probe would report a very fast 1 ms, so getting Low or Medium back shows that the stored
    // tier decided.
    EXPECT_EQ(menu::chooseQualityTier(world.engine(), probe(1.0)), t);
    EXPECT_EQ(measured, 0);
    const Quality p = Quality::preset(t);
    EXPECT_EQ(quality().antiAliasing, p.antiAliasing);
    EXPECT_EQ(quality().anisotropy, p.anisotropy);
    EXPECT_EQ(quality().shadowFilterTaps, p.shadowFilterTaps);
    EXPECT_EQ(quality().skyCubeSize, p.skyCubeSize);
    EXPECT_FLOAT_EQ(quality().renderScale, p.renderScale);
    EXPECT_EQ(quality().mirrorEveryNthFrame, p.mirrorEveryNthFrame);
    EXPECT_EQ(store.getInt(keys::kQualityTier), static_cast<int>(t));
  }
}

TEST_F(QualityChoice, ADamagedValueIsMeasuredAgainAndReplaced) {
  // 3 is the first number past High, which is stored as 2; the others lie below Low or far outside
  // the range.
  for (int junk : {3, -1, 1000, std::numeric_limits<int>::min()}) {
    store.setInt(keys::kQualityTier, junk);
    measured = 0;
    EXPECT_EQ(menu::chooseQualityTier(world.engine(), probe(100.0)), QualityTier::Low) << junk;
    EXPECT_EQ(measured, 1);
    // 0 is the stored number of Low, the tier that 100 ms earns.
    EXPECT_EQ(store.getInt(keys::kQualityTier), 0) << junk;
  }
  // Looked for once after the loop, so it shows that a junk value was reported, not that each one
  // was.
  EXPECT_TRUE(world.log().contains("names no tier"));
}

TEST_F(QualityChoice, WithNothingToMeasureMediumIsUsedAndNothingStored) {
  // Headless: no probe at all, or one that draws nothing. A junk value is left for a
  // windowed start to replace.
  EXPECT_EQ(menu::chooseQualityTier(world.engine(), nullptr), QualityTier::Medium);
  EXPECT_EQ(menu::chooseQualityTier(world.engine(), probe(std::nullopt)), QualityTier::Medium);
  // The fallback must not be stored, or a later start that can measure would take it for a settled
  // choice and skip the probe.
  EXPECT_FALSE(store.hasKey(keys::kQualityTier));
  store.setInt(keys::kQualityTier, 9);
  EXPECT_EQ(menu::chooseQualityTier(world.engine(), nullptr), QualityTier::Medium);
  EXPECT_EQ(store.getInt(keys::kQualityTier), 9);
  // Medium is also applied to the engine, not just returned.
  EXPECT_EQ(quality().tier, QualityTier::Medium);
}

TEST_F(QualityChoice, ThePlayersAntiAliasingHoldsOverTheTiers) {
  // No anti-aliasing choice is stored yet, so the tier's own preset value holds.
  store.setInt(keys::kQualityTier, static_cast<int>(QualityTier::High));
  menu::chooseQualityTier(world.engine(), nullptr);
  EXPECT_EQ(quality().antiAliasing, Quality::preset(QualityTier::High).antiAliasing);
  store.setInt(keys::kAntiAliasing, 0);  // "Off", chosen on the panel
  menu::chooseQualityTier(world.engine(), nullptr);
  // A stored 0 is a choice and beats High's preset; only a missing key leaves the matter to the
  // tier.
  EXPECT_EQ(quality().antiAliasing, 0);
  menu::applyQualityTier(world.engine(), QualityTier::Low);
  // The stored number is a step, not a sample count: 3 means 8 samples, and it holds even over
  // Low.
  store.setInt(keys::kAntiAliasing, 3);
  menu::applyQualityTier(world.engine(), QualityTier::Low);
  EXPECT_EQ(quality().antiAliasing, 8);
}

// Stored numbers and words are separate inputs: 2 is High as a number, but "2" is no name. Names
// may start with a capital, yet must be whole words, so "hig" and "highest" are both refused.
TEST(QualityTierNames, StoredNumbersAndCommandLineWords) {
  EXPECT_EQ(Quality::tierFromStored(0), QualityTier::Low);
  EXPECT_EQ(Quality::tierFromStored(2), QualityTier::High);
  EXPECT_EQ(Quality::tierFromStored(3), std::nullopt);
  EXPECT_EQ(Quality::tierFromName("high"), QualityTier::High);
  EXPECT_EQ(Quality::tierFromName("Medium"), QualityTier::Medium);
  for (const char* bad : {"", "hig", "highest", "ultra", "2"})
    EXPECT_EQ(Quality::tierFromName(bad), std::nullopt) << bad;
}

// Goes through the real garage scene by clicking its buttons, so it also depends on the object
// paths used here. The store must be in place before the tier is chosen and the scene loaded.
TEST(QualitySettingsRow, ThePanelsRowStepsTheTierAppliesAndStoresIt) {
  testsupport::World world;
  carpark::GameConfig config;
  carpark::setupSceneData(world.engine(), config);
  auto& store = world.engine().provide(platform::PreferenceStore::inMemory());
  store.setInt(keys::kFirstRun, carpark::kYes);
  store.setInt(keys::kQualityTier, static_cast<int>(QualityTier::Medium));
  menu::chooseQualityTier(world.engine(), nullptr);
  ASSERT_TRUE(world.engine().loadSceneNow("Garage"));
  world.frames(2);
  // The panel is opened as a player would open it, and frames run before its row is looked up.
  world.scene().find("/GarageMenu/Canvas/MainMenu/Settings")->getComponent<platform::Button>()->click();
  world.frames(2);
  const std::string row = "/GarageMenu/Canvas/SettingsPanel/Box/QualityTier";
  platform::SceneObject* button = world.scene().find(row);
  ASSERT_NE(button, nullptr) << "the settings panel has a quality row";
  // Finds the label afresh on each call, so the text is current after each click.
  const auto shown = [&] {
    return world.scene().find(row + "/Value")->getComponent<platform::Text>()->text;
  };
  EXPECT_EQ(shown(), "Medium");
  // Starting from Medium, three clicks make one full round: up to High, wrapping to Low, back to
  // Medium. After each click the label, the live tier, a preset value and the store must all
  // agree.
  for (QualityTier next : {QualityTier::High, QualityTier::Low, QualityTier::Medium}) {
    button->getComponent<platform::Button>()->click();
    world.frames(1);
    EXPECT_EQ(shown(), Quality::tierName(next));
    EXPECT_EQ(Quality::of(world.engine()).tier, next);
    EXPECT_EQ(Quality::of(world.engine()).shadowResolution, Quality::preset(next).shadowResolution);
    EXPECT_EQ(store.getInt(keys::kQualityTier), static_cast<int>(next));
  }
}

}  // namespace
