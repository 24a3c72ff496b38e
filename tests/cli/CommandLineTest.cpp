/*
 * Starts the program as a separate process with various command lines and checks its exit code,
 * its output and the files it leaves. Tests that store something use a temporary data folder,
 * which keeps them apart from each other and from a player's own store. Where several runs share
 * one folder, they show what survives from one process to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testsupport::runCarpark;

TEST(CommandLine, HeadlessRunOverAnEmptyGameExitsCleanly) {
  testsupport::TempDir dir;
  auto r = runCarpark({"--headless", "--seconds", "2", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite3"));
}

TEST(CommandLine, PrefsSetThenGetAcrossRuns) {
  testsupport::TempDir dir;
  const std::string d = dir.path().string();
  EXPECT_EQ(runCarpark({"prefs", "--data-dir", d, "set", "Coins", "5"}).exitCode, 0);
  auto get = runCarpark({"prefs", "--data-dir", d, "get", "Coins"});
  EXPECT_EQ(get.exitCode, 0);
  EXPECT_EQ(get.out, "5\n");
  EXPECT_EQ(runCarpark({"prefs", "--data-dir", d, "reset"}).exitCode, 0);
  // After the reset the key is gone, and it reads as 0 rather than as an error.
  EXPECT_EQ(runCarpark({"prefs", "--data-dir", d, "get", "Coins"}).out, "0\n");
}

TEST(CommandLine, PrefsSetKeepsTheKindOfTheGamesKeys) {
  testsupport::TempDir dir;
  const std::string d = dir.path().string();
  // Coins is a whole number, so 5.5 is refused instead of being rounded.
  const auto refused = runCarpark({"prefs", "--data-dir", d, "set", "Coins", "5.5"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "carpark prefs: Coins holds a whole number; '5.5' does not fit\n");
  EXPECT_EQ(runCarpark({"prefs", "--data-dir", d, "set", "Seconds3", "44"}).exitCode, 0);
  // Seconds3 holds a fraction, so 44 is listed as 44.0. As the only line, it also shows that the
  // refused Coins value was not stored.
  EXPECT_EQ(runCarpark({"prefs", "--data-dir", d, "list"}).out, "Seconds3=44.0\n");
}

TEST(CommandLine, GarbageStoreIsMovedAsideAndTheGameStillRuns) {
  testsupport::TempDir dir;
  {
    // The inner scope closes the file, so its contents are on disk before the game opens it.
    std::ofstream f(dir.path() / "prefs.sqlite3", std::ios::binary);
    f << "this is not a database, it is a shopping list";
  }
  auto r = runCarpark({"--headless", "--frames", "3", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("moved it to"), std::string::npos) << r.err;
  int damaged = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().find("damaged") != std::string::npos) ++damaged;
  // Exactly one: the bad store is kept under a new name, not deleted and not copied repeatedly.
  EXPECT_EQ(damaged, 1);
}

TEST(CommandLine, HelpVersionAndBadUsage) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* expectOut;
  };
  // The --window rows each break the size differently: no height, a zero, a negative number, a
  // third part, and a width that is too large.
  const Case cases[] = {
      {{"--help"}, 0, "usage: carpark"},
      {{"--version"}, 0, "carpark "},
      {{"--frames", "many"}, 2, ""},
      {{"--seconds"}, 2, ""},
      {{"--bogus"}, 2, ""},
      {{"--window", "800"}, 2, ""},
      {{"--window", "0x480"}, 2, ""},
      {{"--window", "800x-4"}, 2, ""},
      {{"--window", "800x480x2"}, 2, ""},
      {{"--window", "99999x480"}, 2, ""},
  };
  for (const Case& c : cases) {
    auto r = runCarpark(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.args.back();
    EXPECT_NE(r.out.find(c.expectOut), std::string::npos) << c.args[0];
  }
}
