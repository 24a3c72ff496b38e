#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

// On a machine without a sound card the sound libraries would print their own errors
// while the game probes for a device; only the game's one warning may remain. The test
// lets the sound library look for a real device (no silent driver chosen for it), so on a
// machine with a card it simply opens one and prints nothing either.
TEST(QuietStart, AWindowedStartPrintsNoSoundLibraryErrors) {
  testsupport::TempDir data;
  unsetenv("ALSOFT_DRIVERS");
  unsetenv("ALSOFT_LOGLEVEL");
  // Only the output matters here; the window tests check memory.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  auto r = testsupport::runCarpark({"--frames", "3", "--data-dir", data.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("AL lib:"), std::string::npos) << r.err;
}
