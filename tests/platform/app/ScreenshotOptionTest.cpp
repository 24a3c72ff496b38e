// The executable's --screenshot option as a player or script uses it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/NeedsWindow.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

TEST(ScreenshotOption, AHeadlessRunRefusesIt) {
  testsupport::TempDir dir;
  auto r =
      testsupport::runCarpark({"--headless", "--frames", "2", "--screenshot",
                               (dir.path() / "x.png").string(), "--data-dir", dir.path().string()});
  // The same code as a --screenshot with no value gives, so the refusal counts as a usage error
  // rather than a failed run.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--screenshot needs a window"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

TEST(ScreenshotOption, AWindowedRunWritesTheLastFrame) {
  testsupport::TempDir dir;
  const auto shot = dir.path() / "shot.png";
  auto r = testsupport::runCarpark({"--scene", "TestTrack", "--frames", "3", "--screenshot",
                                    shot.string(), "--data-dir", dir.path().string()});
  // Both the exit code and the message must match, so a run that fails for another reason reaches
  // the assertion below instead of passing for a missing window.
  if (r.exitCode != 0 && r.err.find("cannot open a window") != std::string::npos)
    CARPARK_NO_WINDOW(r.err);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Has to end the test on failure, because file_size throws when the file is missing.
  ASSERT_TRUE(std::filesystem::exists(shot));
  // A PNG's signature and header chunk take only 33 bytes, so a nearly empty file fails here.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  // Without a value the option is a usage error.
  EXPECT_EQ(testsupport::runCarpark({"--screenshot"}).exitCode, 2);
}

}  // namespace
