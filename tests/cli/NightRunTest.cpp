// Every layout of the night lot (Scene2) can be won: the autopilot parks each one headless
// through the player's controls, in time and with stars, and passing it unlocks the next.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::runCarpark;

constexpr int kNightLayouts = 5;

class NightRun : public ::testing::TestWithParam<int> {};

TEST_P(NightRun, AutopilotParksTheLayout) {
  const int n = GetParam();
  testsupport::TempDir dir;
  const std::string data = dir.path().string();
  ASSERT_EQ(
      runCarpark({"prefs", "--data-dir", data, "set", "NightLevelNum", std::to_string(n + 1)})
          .exitCode,
      0);
  const auto r = runCarpark({"--headless", "--scene", "Scene2", "--level", std::to_string(n),
                             "--autopilot", "--report", "--data-dir", data});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json report = json::parse(r.out, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["scene"], "Scene2");
  EXPECT_EQ(report["attempt"]["result"], "passed") << report["attempt"].dump();
  EXPECT_GE(report["attempt"]["stars"].get<int>(), 1);
  EXPECT_EQ(report["keys"]["LevelID"], n);
  // The night lot's records go under its own keys; the day lot's stay as the first run wrote them.
  const json& keys = report["keys"];
  const std::string level = std::to_string(n);
  EXPECT_EQ(keys["NightLevelNum"], n + 2);
  EXPECT_EQ(keys["NightStar" + level], report["attempt"]["stars"]);
  EXPECT_EQ(keys["NightTotalPassed"], 1);
  EXPECT_TRUE(keys.contains("NightMinutes" + level));
  EXPECT_EQ(keys["LevelNum"], 1);
  for (const std::string& day : {"Star" + level, "Minutes" + level, "Seconds" + level,
                                std::string("TotalPassed"), std::string("PassedLevels")})
    EXPECT_FALSE(keys.contains(day)) << day;
  // The mode menu's own count of night levels passed unlocks its next level button.
  EXPECT_EQ(report["keys"]["LevelComplate"], n + 1);
}

INSTANTIATE_TEST_SUITE_P(AllNightLayouts, NightRun, ::testing::Range(0, kNightLayouts),
                         [](const auto& info) { return "Night" + std::to_string(info.param); });

}  // namespace
