// The game as a player meets it, headless and by pointer only: a plain start reaches the
// garage menu with a new player's saved state; from there the menus lead into level 0,
// which the autopilot parks, and the complete panel's Exit comes back to the garage; a
// second run takes the night-lot menu into Scene2. Clicks are screen pixels of the headless
// 1280x720 screen (origin bottom left), aimed at the menus' buttons. The walks through the
// menus begin at the start-up scene by name, so their timing holds whatever screen the build
// puts first (a consent screen waits for its answer).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::runCarpark;

struct Click {
  double at;
  int x, y;
};

std::string inputFile(const testsupport::TempDir& dir, const std::string& name,
                      const std::vector<Click>& clicks) {
  const auto path = dir.path() / name;
  std::ofstream f(path);
  for (const Click& c : clicks) {
    f << c.at << " pointer down " << c.x << " " << c.y << "\n";
    f << c.at + 0.05 << " pointer up " << c.x << " " << c.y << "\n";
  }
  return path.string();
}

json run(const testsupport::TempDir& dir, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--headless", "--report", "--data-dir",
                                   (dir.path() / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto r = runCarpark(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return json::parse(r.out, nullptr, /*allow_exceptions=*/false);
}

// The garage menu's buttons and the level panels, where a player taps them.
constexpr Click kPlay{0.5, 1050, 530};                     // main menu: PLAY
constexpr Click kNightLot{0.5, 1050, 440};                 // main menu: NIGHT LOT
constexpr Click kCarsPlay{1.0, 170, 60};                   // car selection: PLAY
constexpr Click kLevel0{1.5, 178, 455};                    // level selection: level 1
constexpr int kCompleteExitX = 390, kCompleteExitY = 200;  // level complete: Exit

TEST(MenuRun, APlainStartReachesTheGarageWithANewPlayersState) {
  testsupport::TempDir dir;
  // Whatever the build's first screen: a consent question is answered yes by this tap and
  // hands over after its loading phase; a start-up screen has gone before the tap, which then
  // lands on empty menu background.
  const json r =
      run(dir, {"--seconds", "20", "--input", inputFile(dir, "yes.txt", {{0.5, 490, 205}})});
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "Garage");
  const json& keys = r["keys"];
  EXPECT_EQ(keys["FirstRun"], 3);
  EXPECT_EQ(keys["Coins"], 1400);
  EXPECT_EQ(keys["LevelNum"], 1);
  EXPECT_EQ(keys["LevelXP"], 1);
  EXPECT_EQ(keys["Car0"], 3);
  for (int c = 0; c < 10; ++c)
    for (const char* part : {"Ring0", "Spoiler0", "Mirror0", "Roof0"})
      EXPECT_EQ(keys[std::to_string(c) + part], 3) << c << part;
}

TEST(MenuRun, FromAFreshStoreIntoLevelZeroAndBackByExit) {
  testsupport::TempDir dir;
  std::vector<Click> clicks = {kPlay, kCarsPlay, kLevel0};
  // The level loads 5 s after the tap; parked, scored and its complete panel up by about
  // 26 s. Tapping where Exit will be until it is there: earlier taps land on nothing.
  for (double t = 22; t < 36; t += 0.5) clicks.push_back({t, kCompleteExitX, kCompleteExitY});
  const json r = run(dir, {"--scene", "StartUp", "--autopilot", "--seconds", "40", "--input",
                           inputFile(dir, "flow.txt", clicks)});
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "Garage");
  const json& keys = r["keys"];
  EXPECT_EQ(keys["FirstRun"], 3);
  EXPECT_EQ(keys["LevelID"], 0);
  EXPECT_EQ(keys["TotalPassed"], 1);
  EXPECT_EQ(keys["LevelNum"], 2) << "passing level 0 unlocks level 1";
  EXPECT_EQ(keys["Star0"], 3);
  EXPECT_EQ(keys["Coins"], 1400 + 3);
}

TEST(MenuRun, TheNightLotMenuLeadsIntoSceneTwo) {
  testsupport::TempDir dir;
  // A first run only to the garage, so this is a player's second start.
  ASSERT_EQ(run(dir, {"--scene", "StartUp", "--seconds", "0.5"})["scene"], "Garage");
  const std::vector<Click> clicks = {
      kNightLot,        {1.5, 640, 220},  // the one-time notice: ACCEPT, then 5 s of loading
      {7.0, 1050, 510},                   // PLAY
      {7.5, 420, 360},                    // PARKING
      {8.0, 1110, 60},                    // car selection: SELECT
      {8.5, 240, 360},                    // level 1; Scene2 follows 2.8 s later
  };
  const json r = run(dir, {"--scene", "StartUp", "--autopilot", "--seconds", "28", "--input",
                           inputFile(dir, "night.txt", clicks)});
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "Scene2");
  EXPECT_EQ(r["keys"]["noticepanel"], 1);
  EXPECT_EQ(r["keys"]["LevelID"], 0);
  EXPECT_EQ(r["attempt"]["result"], "passed") << r["attempt"].dump();
}

}  // namespace
