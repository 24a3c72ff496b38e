// The garage end to end, as a player's pointer presses in a headless run: a player with
// 5000 coins buys car 3, upgrades its engine twice, paints it, sets a neon colour, then in
// the shop buys and fits rim 7 and spoiler 2; a plate picture waits in the sdcard folder.
// The report's keys show all of it, and the level then spawns that car.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/PictureFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

using testsupport::runCarpark;

namespace {

// Screen pixels, bottom-left origin, of the garage's and the shop's buttons.
constexpr const char* kPresses = R"(# PLAY on the garage menu opens the car selection
0.5 pointer down 1050 530
0.6 pointer up 1050 530
# next three times: car 3; buy it
1.0 pointer down 1210 360
1.1 pointer up 1210 360
1.4 pointer down 1210 360
1.5 pointer up 1210 360
1.8 pointer down 1210 360
1.9 pointer up 1210 360
2.3 pointer down 520 70
2.4 pointer up 520 70
# customise: the upgrades tab, engine +1 twice; the paint tab, paint 2, neon 4
2.8 pointer down 1130 150
2.9 pointer up 1130 150
3.1 pointer down 411 540
3.2 pointer up 411 540
3.4 pointer down 502 472
3.5 pointer up 502 472
3.7 pointer down 502 472
3.8 pointer up 502 472
4.0 pointer down 151 540
4.1 pointer up 151 540
4.3 pointer down 180 434
4.4 pointer up 180 434
4.6 pointer down 300 324
4.7 pointer up 300 324
# back, then the accessory shop
5.0 pointer down 1130 70
5.1 pointer up 1130 70
5.5 pointer down 1130 70
5.6 pointer up 1130 70
# rim 7, buy; spoiler 2, buy
8.0 pointer down 190 328
8.1 pointer up 190 328
8.5 pointer down 945 375
8.6 pointer up 945 375
9.0 pointer down 308 76
9.1 pointer up 308 76
9.5 pointer down 945 375
9.6 pointer up 945 375
)";

nlohmann::json reportOf(const testsupport::RunResult& r) {
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out);
}

}  // namespace

TEST(GarageRun, BuyUpgradeFitPaintAndNeonShowInTheKeysAndInTheLevel) {
  testsupport::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const auto input = dir.path() / "garage.txt";
  std::ofstream(input) << kPresses;
  testsupport::writeFile(dir.path() / "data" / "sdcard" / "Tarvello" / "Plate" / "my plate #1.png",
                         testsupport::pngBytes(208, 48));

  // A player who has played before and has coins.
  ASSERT_EQ(
      runCarpark({"--headless", "--data-dir", data, "--scene", "Garage", "--frames", "2"}).exitCode,
      0);
  ASSERT_EQ(runCarpark({"prefs", "--data-dir", data, "set", "Coins", "5000"}).exitCode, 0);

  const auto run = reportOf(runCarpark({"--headless", "--data-dir", data, "--scene", "Garage",
                                        "--input", input.string(), "--seconds", "11", "--report"}));
  const auto& keys = run["keys"];
  EXPECT_EQ(run["scene"], "Shop");
  EXPECT_EQ(run["player"]["name"], "Car3") << "the shop shows the chosen car";
  EXPECT_EQ(keys["Car3"], 3) << "owned";
  EXPECT_EQ(keys["CarID"], 3) << "chosen";
  EXPECT_EQ(keys["Engine3"], 2);
  EXPECT_FALSE(keys.contains("Speed3"));
  EXPECT_EQ(keys["3Ring7"], 3);
  EXPECT_EQ(keys["3RingID"], 7);
  EXPECT_EQ(keys["3Spoiler2"], 3);
  EXPECT_EQ(keys["3SpoilerID"], 2);
  EXPECT_EQ(keys["CarColor3"], 2);
  EXPECT_EQ(keys["NeonColor3"], 4);
  EXPECT_EQ(keys["Coins"], 5000 - 2500 - 100 - 150 - 300 - 350);
  for (const auto& line : run["log"])
    EXPECT_EQ(line["text"].get<std::string>().find("Plate picture"), std::string::npos) << line;

  // After a restart the level spawns the same car with the same keys.
  const auto level = reportOf(runCarpark(
      {"--headless", "--data-dir", data, "--scene", "Day_Car", "--frames", "30", "--report"}));
  EXPECT_EQ(level["player"]["name"], "Car3");
  EXPECT_EQ(level["keys"]["3RingID"], 7);
  EXPECT_EQ(level["keys"]["Engine3"], 2);
}

TEST(GarageRunPlates, TheGarageMakesThePlateFolderAsItOpens) {
  // A new player opens the garage and never the customisation panel: the folder for their
  // plate pictures is there all the same.
  testsupport::TempDir dir;
  const auto data = dir.path() / "data";
  const auto r = testsupport::runCarpark(
      {"--headless", "--data-dir", data.string(), "--scene", "Garage", "--frames", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(data / "sdcard" / "Tarvello" / "Plate"));
}
