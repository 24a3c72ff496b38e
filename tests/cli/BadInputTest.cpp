// Command-line input an attacker or an unlucky player might give: each gets one clear line
// on standard error and a non-zero exit, and nothing runs unbounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using testsupport::runCarpark;

TEST(BadInput, OptionsThatCannotMeanWhatTheySayAreRefused) {
  testsupport::TempDir dir;
  const std::string data = dir.path().string();
  std::filesystem::create_directory(dir.path() / "folder");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program runs. It stands where a data folder is expected.
  std::ofstream(dir.path() / "file") << "x";
  // Each row gives the arguments, the exit code and a piece of the message. Bad options end with
  // 2, while the prefs command that cannot use its folder ends with 1.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{"--headless", "--seconds", "0x10"}, 2, "--seconds needs"},
      {{"--headless", "--seconds", "inf"}, 2, "--seconds needs"},
      {{"--headless", "--seconds", "nan"}, 2, "--seconds needs"},
      {{"--headless", "--remote-config", "ftp://example.com/config"}, 2, "--remote-config needs"},
      {{"--headless", "--remote-config", "http://exa mple.com/"}, 2, "--remote-config needs"},
      {{"--headless", "--remote-config", "config.json"}, 2, "--remote-config needs"},
      {{"--headless", "--input", (dir.path() / "folder").string()}, 2, "is a folder"},
      {{"--headless", "--input", "/dev/zero"}, 2, "larger than 16 MiB"},
      {{"--headless", "--quality", "ultra"}, 2, "--quality needs low, medium or high"},
      {{"--headless", "--quality", ""}, 2, "--quality needs low, medium or high"},
      {{"prefs", "--data-dir", (dir.path() / "file").string(), "list"}, 1, "is not a folder"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The prefs row brings its own data folder. The others get a temporary one and a single frame,
    // so an option accepted by mistake still ends soon and leaves the player's store alone.
    if (args[0] != "prefs") args.insert(args.end(), {"--frames", "1", "--data-dir", data});
    const auto r = runCarpark(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << args[1] << " " << args[2] << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << args[2] << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
  }
}

TEST(BadInput, AnUnknownOptionIsQuotedCutAndEscaped) {
  // The largest single argument the kernel passes on is 128 KiB.
  const auto r = runCarpark({"--\x1b[2J" + std::string(100000, 'w')});
  EXPECT_EQ(r.exitCode, 2);
  // The message and the usage text after it, which grows with every option: far from the
  // word's 100,000 bytes.
  const size_t usage = runCarpark({"--help"}).out.size();
  EXPECT_LT(r.err.size(), usage + 300u) << "the word is not quoted whole";
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw control bytes";
  // The doubled backslash makes this look for the four printed characters \x1b, not for the
  // control byte itself.
  EXPECT_NE(r.err.find("unknown option '--\\x1b[2Jwww"), std::string::npos) << r.err.substr(0, 200);
}

TEST(BadInput, AnErrorQuotesAHugeWordCutAndEscaped) {
  testsupport::TempDir dir;
  const auto script = dir.path() / "input.txt";
  // The bad key name contains no spaces, so it is read as one word: control bytes followed by 1000
  // letters.
  std::ofstream(script) << "0.5 key " << "\x1b]0;pwned\x07" << std::string(1000, 'w') << " down\n";
  const auto r = runCarpark({"--headless", "--frames", "1", "--data-dir", dir.path().string(),
                             "--input", script.string()});
  EXPECT_EQ(r.exitCode, 2);
  // The word alone is over 1000 bytes, so a message under 400 proves that it was cut.
  EXPECT_LT(r.err.size(), 400u) << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw control bytes";
  EXPECT_NE(r.err.find("unknown key '\\x1b]0;pwned\\x07www"), std::string::npos) << r.err;
}
