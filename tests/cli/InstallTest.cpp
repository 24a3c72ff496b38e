#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::runProgram;

// Installs the build into a fresh prefix and runs the installed game from a folder that
// has nothing to do with the source tree, the way a packager or a player would.
TEST(Install, InstalledGameRunsFromAnyFolderWithItsOwnAssets) {
  testsupport::TempDir prefix;
  testsupport::TempDir elsewhere;
  testsupport::TempDir data;
  auto install = runProgram(CARPARK_CMAKE, {"--install", CARPARK_BUILD_DIR, "--prefix",
                                            prefix.path().string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  const fs::path bin = prefix.path() / "bin" / "carpark";
  const fs::path share = prefix.path() / "share";
  ASSERT_TRUE(fs::exists(bin));
  EXPECT_TRUE(fs::exists(share / "carpark" / "scenes" / "build.json"));
  EXPECT_TRUE(fs::exists(share / "applications" / "carpark.desktop"));
  EXPECT_TRUE(fs::exists(share / "icons" / "hicolor" / "128x128" / "apps" / "carpark.png"));
  // The HTTP client, loaded on the first fetch from the install's own lib folder.
  EXPECT_TRUE(fs::exists(prefix.path() / "lib" / "carpark" / "libcarpark_net.so"));

  // An override from the environment would hide what the installed game finds by itself.
  unsetenv("CARPARK_ASSETS");
  const std::string cwd = elsewhere.path().string();
  // A fetch from a closed port: it may fail as a request, never for want of the module.
  auto run = runProgram(bin.string(),
                        {"--headless", "--seconds", "1", "--data-dir", data.path().string(),
                         "--remote-config", "http://127.0.0.1:9/config"},
                        cwd);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("RemoteConfig::Fetching data"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("network module"), std::string::npos) << run.err;
  auto check = runProgram(bin.string(), {"--check"}, cwd);
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

  // The installed copy is the one read: a fault planted there is reported from there.
  {
    std::ofstream bad(share / "carpark" / "scenes" / "Planted.json");
    bad << R"({"objects": [{"name": "x", "components": [{"type": "NoSuchThing"}]}]})";
  }
  check = runProgram(bin.string(), {"--check"}, cwd);
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.out.find("Planted.json"), std::string::npos) << check.out;
}

TEST(Install, AssetsOptionAndVariableChooseTheFolder) {
  testsupport::TempDir empty;
  // A folder without a build list is refused before anything starts.
  auto r = runProgram(CARPARK_BINARY, {"--headless", "--frames", "1", "--assets",
                                       empty.path().string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("no assets"), std::string::npos) << r.err;

  setenv("CARPARK_ASSETS", empty.path().c_str(), 1);
  r = runProgram(CARPARK_BINARY, {"--check"});
  unsetenv("CARPARK_ASSETS");
  EXPECT_EQ(r.exitCode, 2);

  // The option wins over the variable.
  setenv("CARPARK_ASSETS", empty.path().c_str(), 1);
  r = runProgram(CARPARK_BINARY, {"--check", "--assets", CARPARK_SOURCE_DIR "/assets"});
  unsetenv("CARPARK_ASSETS");
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}
