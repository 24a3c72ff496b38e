// Every parking layout can be won: the autopilot drives each one headless through the
// player's controls and must park it in time with at least one star, and passing the
// highest unlocked level must unlock the next. One test per level, so ctest runs them side
// by side. Also the command line's own edges: --level beyond the layouts, and the report
// of a run that ended by failure.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::runCarpark;

constexpr int kLevels = 11;

json runLevel(const testsupport::TempDir& dir, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--headless", "--scene",    "Day_Car",
                                   "--report",   "--data-dir", dir.path().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto r = runCarpark(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return json::parse(r.out, nullptr, /*allow_exceptions=*/false);
}

class LevelRun : public ::testing::TestWithParam<int> {};

TEST_P(LevelRun, AutopilotParksInTimeAndUnlocksTheNextLevel) {
  const int n = GetParam();
  testsupport::TempDir dir;
  const auto set = runCarpark(
      {"prefs", "--data-dir", dir.path().string(), "set", "LevelNum", std::to_string(n + 1)});
  ASSERT_EQ(set.exitCode, 0) << set.err;

  const json report = runLevel(dir, {"--level", std::to_string(n), "--autopilot"});
  ASSERT_TRUE(report.is_object());
  const json& attempt = report["attempt"];
  EXPECT_EQ(attempt["result"], "passed") << attempt.dump();
  EXPECT_GE(attempt["stars"].get<int>(), 1);
  EXPECT_GT(attempt["timeLeft"].get<double>(), 0.0);
  // The new player's coins, written as the game starts, plus the award.
  EXPECT_EQ(report["keys"]["Coins"], 1400 + attempt["coinsAwarded"].get<int>());
  EXPECT_EQ(report["keys"]["LevelID"], n);
  EXPECT_EQ(report["keys"]["LevelNum"], n + 2);
  EXPECT_EQ(report["keys"]["Star" + std::to_string(n)], attempt["stars"]);
  // The run stops once the attempt is scored: well inside the countdown, not at a cap.
  EXPECT_LT(report["gameTime"].get<double>(), 180.0);
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, LevelRun, ::testing::Range(0, kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(LevelRunCars, TheShortestAndTheLongestCarFitTheTightestBays) {
  // The bays are sized for every car: the 3.1 m Car9 and the 4.8 m Car5 (its engine fully
  // upgraded: the strongest car) in the parallel gap of level 5, the walled lane of level 7
  // and the backed-into row of level 10.
  for (const std::string car : {"9", "5"})
    for (const char* level : {"5", "7", "10"}) {
      testsupport::TempDir dir;
      std::vector<std::pair<std::string, std::string>> keys = {{"CarID", car}};
      if (car == "5")
        for (const char* part : {"Engine", "Speed", "Brake"}) keys.emplace_back(part + car, "10");
      for (const auto& [key, value] : keys)
        ASSERT_EQ(
            runCarpark({"prefs", "--data-dir", dir.path().string(), "set", key, value}).exitCode,
            0);
      const json report = runLevel(dir, {"--level", level, "--autopilot"});
      ASSERT_TRUE(report.is_object());
      EXPECT_EQ(report["player"]["name"], "Car" + car);
      EXPECT_EQ(report["attempt"]["result"], "passed") << "car " << car << ", level " << level;
      EXPECT_GE(report["attempt"]["stars"].get<int>(), 1) << "car " << car << ", level " << level;
    }
}

// Level 0 played with a player's keys (gas to the bay, brake), then a click on the level-
// complete panel at `x` (its buttons' centres are 520 px from the top of 1280 x 720).
json playLevel0ThenClick(const testsupport::TempDir& dir, int x) {
  const fs::path script = dir.path() / "play.txt";
  std::ofstream(script) << "0.5 key UpArrow down\n3.4 key UpArrow up\n3.4 key Space down\n"
                           "12 key Space up\n16 pointer down "
                        << x << " 185\n16.1 pointer up " << x << " 185\n";
  return runLevel(dir, {"--level", "0", "--input", script.string(), "--seconds", "19"});
}

TEST(LevelRunOptions, PlayedByHandToTheCompletePanelThenNextStartsLevelOne) {
  testsupport::TempDir dir;
  const json report = playLevel0ThenClick(dir, 840);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["keys"]["Star0"], 3);
  EXPECT_EQ(report["keys"]["LevelID"], 1);
  // Level 1's attempt has started: the car stands at its start marker.
  EXPECT_EQ(report["scene"], "Day_Car");
  EXPECT_EQ(report["attempt"]["result"], "running");
  EXPECT_NEAR(report["player"]["position"][2].get<double>(), 0.0, 0.5);
}

TEST(LevelRunOptions, ExitOnTheCompletePanelGoesToTheGarage) {
  testsupport::TempDir dir;
  const json report = playLevel0ThenClick(dir, 440);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["scene"], "Garage");
  EXPECT_EQ(report["keys"]["LevelID"], 0);
}

TEST(LevelRunOptions, PauseMenuPlaysAnUnlockedLevelAndIgnoresALockedOne) {
  // With four levels unlocked: the pause button (1100, 140 from the top), then the third
  // tile of the panel's level grid (423, 482 from the top), or the locked fifth (693).
  for (const int x : {423, 693}) {
    testsupport::TempDir dir;
    ASSERT_EQ(
        runCarpark({"prefs", "--data-dir", dir.path().string(), "set", "LevelNum", "4"}).exitCode,
        0);
    const fs::path script = dir.path() / "select.txt";
    std::ofstream(script) << "5 pointer down 1100 580\n5.1 pointer up 1100 580\n6 pointer down "
                          << x << " 238\n6.1 pointer up " << x << " 238\n";
    const json report =
        runLevel(dir, {"--level", "0", "--input", script.string(), "--seconds", "9"});
    ASSERT_TRUE(report.is_object());
    const double left = report["attempt"]["timeLeft"].get<double>();
    if (x == 423) {
      EXPECT_EQ(report["keys"]["LevelID"], 2);
      // Level 2 started afresh with the game running again: 1:59 less about 3 s.
      EXPECT_NEAR(left, 116, 1.5);
    } else {
      EXPECT_EQ(report["keys"]["LevelID"], 0);
      // Still paused since the press at 5 s: the countdown stood still.
      EXPECT_NEAR(left, 119 - 5, 1.5);
    }
  }
}

TEST(LevelRunOptions, AFirstStartStraightIntoALevelKeepsItsPassInTheGarage) {
  // A new save started in the level, not the garage: the first-run values come before the
  // level, and the garage's menu later finds them done instead of writing them over the pass.
  testsupport::TempDir dir;
  const json report = runLevel(dir, {"--level", "0", "--autopilot"});
  ASSERT_TRUE(report.is_object());
  ASSERT_EQ(report["attempt"]["result"], "passed");
  const auto garage = runCarpark({"--headless", "--scene", "Garage", "--frames", "2", "--report",
                                  "--data-dir", dir.path().string()});
  ASSERT_EQ(garage.exitCode, 0) << garage.err;
  const json keys = json::parse(garage.out, nullptr, false)["keys"];
  const int awarded = report["attempt"]["coinsAwarded"].get<int>();
  EXPECT_EQ(keys["FirstRun"], 3);
  EXPECT_EQ(keys["LevelNum"], 2) << "level 1 stays unlocked";
  EXPECT_EQ(keys["LevelXP"], 1 + awarded);
  EXPECT_EQ(keys["Coins"], 1400 + awarded);
  EXPECT_EQ(keys["Star0"], report["attempt"]["stars"]);
  EXPECT_EQ(keys["Car0"], 3);
}

TEST(LevelRunOptions, LevelBeyondTheLayoutsPlaysTheLastAndIsStoredClamped) {
  testsupport::TempDir dir;
  const json report = runLevel(dir, {"--level", "99", "--frames", "10"});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["keys"]["LevelID"], kLevels - 1);
  EXPECT_EQ(report["attempt"]["result"], "running");
}

TEST(LevelRunOptions, AttemptThatRunsOutOfTimeReportsFailed) {
  // Nobody drives: the countdown of level 0 (1 minute 59 seconds) runs out.
  testsupport::TempDir dir;
  const json report = runLevel(dir, {"--level", "0", "--seconds", "125"});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["attempt"]["result"], "failed");
  EXPECT_EQ(report["attempt"]["stars"], 0);
  EXPECT_EQ(report["attempt"]["timeLeft"], 0.0);
  EXPECT_EQ(report["keys"]["TotalFailed"], 1);
}

TEST(LevelRunOptions, FourthCollisionReportsFailedWithItsCount) {
  // Straight through level 3's slalom at full throttle: four cones, four collisions.
  testsupport::TempDir dir;
  const fs::path script = dir.path() / "cones.txt";
  std::ofstream(script) << "0.5 key UpArrow down\n";
  const json report =
      runLevel(dir, {"--level", "3", "--input", script.string(), "--seconds", "12"});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["attempt"]["result"], "failed");
  EXPECT_EQ(report["attempt"]["collisions"], 4);
  EXPECT_EQ(report["keys"]["TotalFailed"], 1);
  EXPECT_EQ(report["keys"]["TotalCollisions"], 4);
}

TEST(LevelRunOptions, BadLevelNumberIsRefused) {
  for (const char* bad : {"-1", "two", ""}) {
    const auto r = runCarpark({"--headless", "--level", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("--level"), std::string::npos) << r.err;
  }
}

}  // namespace
