/*
 * Runs the game binary headless and judges it from outside, by exit code, error text and the JSON
 * report on stdout. Input scripts are written to a temporary folder and passed by path, and each
 * test has a folder of its own, so no saved state passes between tests. The cases cover a
 * repeatable drive, refused input files, a scene that fails to load, and walking in a level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testsupport::runCarpark;

namespace {

// Writes `text` to <dir>/<name> and returns its path.
std::string writeFile(const testsupport::TempDir& dir, const char* name, const std::string& text) {
  const auto file = dir.path() / name;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // path reaches another process.
  std::ofstream(file) << text;
  return file.string();
}

}  // namespace

TEST(ScriptedRun, HoldingTheThrottleOnTheTestTrackShiftsAndRepeatsExactly) {
  testsupport::TempDir dir;
  const std::string input =
      writeFile(dir, "throttle.txt", "# full throttle\n0.5 key UpArrow down\n");
  // Each run gets its own data folder, so the second cannot start from what the first one saved.
  auto run = [&](const char* data) {
    return runCarpark({"--headless", "--scene", "TestTrack", "--input", input, "--seconds", "10",
                       "--report", "--data-dir", (dir.path() / data).string()});
  };
  auto first = run("a");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto report = nlohmann::json::parse(first.out);
  // 10 seconds in 600 frames means a fixed step of 1/60 s, whatever the speed of the machine.
  EXPECT_EQ(report["frames"], 600);
  EXPECT_NEAR(report["gameTime"].get<double>(), 10.0, 1e-6);
  EXPECT_EQ(report["scene"], "TestTrack");
  ASSERT_TRUE(report["player"].is_object()) << first.out;
  EXPECT_GT(report["player"]["speedMph"].get<double>(), 30.0) << first.out;
  EXPECT_GE(report["player"]["gear"].get<int>(), 1) << first.out;
  EXPECT_GT(report["player"]["position"][2].get<double>(), 20.0) << "drove forward";
  EXPECT_TRUE(report["log"].is_array());
  EXPECT_TRUE(report["keys"].is_object());

  auto second = run("b");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // This compares the whole output as text, so a wall-clock time or a data path in the report
  // would break it.
  EXPECT_EQ(second.out, first.out) << "the same input gives the same run";
}

TEST(ScriptedRun, ABadInputFileIsRefusedWithItsLine) {
  testsupport::TempDir dir;
  struct Case {
    std::string text;
    std::string message;
  };
  // The first script has a valid line before the bad one, which shows that lines are counted from
  // 1; the second fails on its time field.
  const Case cases[] = {
      {"0.5 key UpArrow down\n1.0 key NoSuchKey down\n", "line 2"},
      {"soon key UpArrow down\n", "line 1"},
  };
  for (const Case& c : cases) {
    const std::string input = writeFile(dir, "bad.txt", c.text);
    auto r = runCarpark({"--headless", "--scene", "TestTrack", "--input", input, "--seconds", "1",
                         "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 2) << c.text;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  auto missing = runCarpark({"--headless", "--input", (dir.path() / "none.txt").string(),
                             "--data-dir", dir.path().string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST(ScriptedRun, AReportStillComesWhenTheSceneDoesNotLoad) {
  testsupport::TempDir dir;
  auto r = runCarpark({"--headless", "--scene", "NoSuchTrack", "--seconds", "1", "--report",
                       "--data-dir", dir.path().string()});
  // A scene that fails to load exits with 1, while a refused input file exits with 2.
  EXPECT_EQ(r.exitCode, 1);
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["frames"], 0);
  EXPECT_TRUE(report["player"].is_null());
  // Must stop the test here, because back() on an empty array is undefined.
  ASSERT_FALSE(report["log"].empty());
  EXPECT_NE(report["log"].back()["text"].get<std::string>().find("NoSuchTrack"), std::string::npos);
}

TEST(ScriptedRun, WalkingThroughALevelLeavesTheCarAndTheClockAlone) {
  // Five seconds of the walker's forward key in level 0: the car keeps to its start marker
  // (without the walk the same key drives it 24 m) and the countdown stands still.
  testsupport::TempDir dir;
  const std::string input = writeFile(dir, "walk.txt", "0.5 key UpArrow down\n");
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--scene", "Day_Car", "--level", "0",
                                     "--report", "--data-dir", dir.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = runCarpark(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Unparsable output gives a discarded value instead of throwing, and the is_object check below
    // catches it.
    return nlohmann::json::parse(r.out, nullptr, false);
  };
  // A single frame records where the car stands before any key is pressed.
  const auto start = run({"--frames", "1"});
  const auto walked = run({"--walk", "--input", input, "--seconds", "5"});
  ASSERT_TRUE(start.is_object() && walked.is_object());
  const auto& from = start["player"]["position"];
  const auto& to = walked["player"]["position"];
  const double moved = std::hypot(to[0].get<double>() - from[0].get<double>(),
                                  to[2].get<double>() - from[2].get<double>());
  EXPECT_LT(moved, 0.5) << walked["player"].dump();
  // A running clock would have lost about 5 s, leaving near 114, well under the 118.5 required.
  EXPECT_GT(walked["attempt"]["timeLeft"].get<double>(), 119 - 0.5) << "the clock stopped at once";
  EXPECT_EQ(walked["attempt"]["result"], "running");
}
