/*
 * Checks the menus' plain rule functions against small tables of inputs and expected results, with
 * no engine, scene or store behind them, so a result depends on the arguments alone. Where a test
 * walks a table, the row's input is streamed into the message, because the loop alone would not
 * tell which row failed.
 */
#include "menu/MenuRules.h"

#include <gtest/gtest.h>

#include <optional>

using namespace carpark::menu;

// The match is exact, not a truth test: 1, 2 and -3 are non-zero and still read as off.
TEST(MenuRules, OnlyAStoredThreeIsOn) {
  for (auto [stored, on] : {std::pair{3, true}, {0, false}, {1, false}, {2, false}, {-3, false}})
    EXPECT_EQ(switchOn(stored), on) << stored;
  // Writing has to agree with reading: on is stored as 3, the one value above that reads as on.
  EXPECT_EQ(switchValue(true), 3);
  EXPECT_EQ(switchValue(false), 0);
}

TEST(MenuRules, QualityFromStoredValues) {
  struct Row {
    int stored;
    std::optional<int> samples, sync;
  };
  // An empty optional differs from 0: stored 0 asks for a sync count of 0, while 1 and 2 give no
  // count at all.
  for (Row r : {Row{0, 0, 0}, Row{1, 2, std::nullopt}, Row{2, 4, std::nullopt}, Row{3, 8, 1},
                Row{5, std::nullopt, std::nullopt}, Row{-1, std::nullopt, std::nullopt}}) {
    EXPECT_EQ(antiAliasingSamples(r.stored), r.samples) << r.stored;
    EXPECT_EQ(vSyncCount(r.stored), r.sync) << r.stored;
  }
  // Clamped to 0 to 4, so 9 gives 4 and -2 gives 0.
  for (auto [stored, limit] : {std::pair{0, 0}, {2, 2}, {4, 4}, {9, 4}, {-2, 0}})
    EXPECT_EQ(textureLimit(stored), limit) << stored;
}

TEST(MenuRules, FrameCounterText) {
  EXPECT_EQ(frameCounterText(1.0f / 60.0f), "16.7 ms (60 fps)");
  EXPECT_EQ(frameCounterText(0.05f), "50.0 ms (20 fps)");
  // No figure before the first frame has been measured (1 / 0 would print "inf fps").
  EXPECT_EQ(frameCounterText(0.0f), "");
  EXPECT_EQ(frameCounterText(-0.01f), "");
  // Both sizes fit a fifteenth of the height, fraction dropped: 720 / 15 = 48, 31 / 15 = 2.
  EXPECT_EQ(frameCounterSize(720), 48);
  EXPECT_EQ(frameCounterSize(31), 2);
  // A tenth of the gap is closed per call: 0 + (0.1 - 0) * 0.1 = 0.01.
  EXPECT_FLOAT_EQ(smoothFrameTime(0.0f, 0.1f), 0.01f);
  EXPECT_FLOAT_EQ(smoothFrameTime(0.02f, 0.02f), 0.02f);
}

TEST(MenuRules, ClockAndDate) {
  EXPECT_EQ(clockText(9, 5), "9 : 5");
  EXPECT_EQ(clockText(23, 59), "23 : 59");
  EXPECT_EQ(clockText(0, 0), "0 : 0");
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The hour of 15
  // must not show: the text keeps midnight.
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 24;
  t.tm_hour = 15;
  EXPECT_EQ(dateText(t), "12/24/2026 12:00:00 AM");
}

TEST(MenuRules, ModeMenuUnlocksStayInsideButtonsAndLocks) {
  struct Row {
    int completed, buttons, locks, unlocks;
  };
  // Nine completed with four locks still unlocks four.
  for (Row r : {Row{0, 5, 4, 0}, Row{2, 5, 4, 2}, Row{4, 5, 4, 4}, Row{9, 5, 4, 4},
                // Fewer lock images than buttons: stop at the last lock image.
                Row{9, 5, 2, 2}, Row{3, 1, 0, 0}, Row{3, 0, 0, 0}}) {
    EXPECT_EQ(modeMenuUnlocks(r.completed, r.buttons, r.locks), r.unlocks)
        << r.completed << " " << r.buttons << " " << r.locks;
  }
}

TEST(MenuRules, LoadingBarFillsToItsTargetThenStops) {
  EXPECT_FLOAT_EQ(loadingFill(0, 100, 5, 1), 5);
  EXPECT_FLOAT_EQ(loadingFill(100, 100, 5, 1), 105);  // at the target it still steps once
  // Past the target the value is returned as it is, not pulled back to 100.
  EXPECT_FLOAT_EQ(loadingFill(105, 100, 5, 1), 105);
  EXPECT_FLOAT_EQ(loadingFraction(50, 100), 0.5f);
  // A target of zero counts as full.
  EXPECT_FLOAT_EQ(loadingFraction(5, 0), 1.0f);
}

TEST(MenuRules, GarageSceneNameTest) {
  // The name may stand anywhere in the scene's name, but its case must match.
  for (auto [scene, garage] : {std::pair{"Garage", true},
                               {"MyGarage2", true},
                               {"garage", false},
                               {"GARAGE", false},
                               {"Day_Car", false}})
    EXPECT_EQ(isGarageScene(scene, "Garage"), garage) << scene;
}

TEST(MenuRules, QualityButtonsCycleAndName) {
  struct Row {
    int stored, nextAa, nextTexture;
    const char *aa, *texture;
  };
  // Textures cycle 0, 1, 2, 0, yet 3 still has a label; values outside a cycle step to 0.
  for (Row r :
       {Row{0, 1, 1, "Off", "Full"}, Row{1, 2, 2, "2x", "Half"}, Row{2, 3, 0, "4x", "Quarter"},
        Row{3, 0, 0, "8x", "1/8"}, Row{7, 0, 0, "Off", "1/16"}, Row{-1, 0, 0, "Off", "Full"}}) {
    EXPECT_EQ(nextAntiAliasing(r.stored), r.nextAa) << r.stored;
    EXPECT_EQ(nextTextureSampler(r.stored), r.nextTexture) << r.stored;
    EXPECT_EQ(antiAliasingLabel(r.stored), r.aa) << r.stored;
    EXPECT_EQ(textureLabel(r.stored), r.texture) << r.stored;
  }
}
