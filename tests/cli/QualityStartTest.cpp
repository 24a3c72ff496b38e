// The quality tier across real starts of the executable: a first windowed start measures and
// stores one, the next applies it without measuring, a headless start and a --quality run
// store nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/NeedsWindow.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using testsupport::runCarpark;
using testsupport::runProgram;

// "QualityTier=N" from the save's listing, or "" when the key is absent.
std::string storedTier(const std::string& data) {
  const std::string list = runCarpark({"prefs", "--data-dir", data, "list"}).out;
  const size_t at = list.find("QualityTier=");
  return at == std::string::npos ? "" : list.substr(at, list.find('\n', at) - at);
}

testsupport::RunResult windowed(const std::string& data, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"-a", "-s", "-screen 0 640x360x24", CARPARK_BINARY,
                                   "--data-dir", data, "--window", "640x360", "--scene",
                                   "StartUp", "--frames", "2"};
  args.insert(args.end(), more.begin(), more.end());
  return runProgram("xvfb-run", args);
}

TEST(QualityStart, AFirstWindowedStartMeasuresAndStoresTheNextOnlyApplies) {
  if (runProgram("sh", {"-c", "command -v xvfb-run"}).exitCode != 0)
    CARPARK_NO_WINDOW("xvfb-run is not installed");
  testsupport::TempDir dir;
  const std::string data = (dir.path() / "data").string();

  ASSERT_EQ(runCarpark({"--headless", "--data-dir", data, "--frames", "2"}).exitCode, 0);
  EXPECT_EQ(storedTier(data), "") << "a headless start stores no tier";

  auto first = windowed(data, {"--quality", "high"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err.find("probe frame"), std::string::npos) << "--quality measures nothing";
  EXPECT_EQ(storedTier(data), "");

  first = windowed(data);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.err.find("probe frame"), std::string::npos) << first.err;
  const std::string tier = storedTier(data);
  ASSERT_TRUE(tier == "QualityTier=0" || tier == "QualityTier=1" || tier == "QualityTier=2")
      << "stored: '" << tier << "'";

  const auto second = windowed(data);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.err.find("probe frame"), std::string::npos) << "measured again";
  EXPECT_EQ(storedTier(data), tier);
}

}  // namespace
