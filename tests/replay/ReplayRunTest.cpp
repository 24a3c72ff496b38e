// Recorded attempts played back by the executable: `--record` from any run, `--replay`
// headless to the same attempt report, a windowed attempt under Xvfb replayed headless to
// the same result, a pass kept as the level's best, and bad recordings refused with one
// line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <string>
#include <vector>

#include "support/NeedsWindow.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::runCarpark;

json parse(const testsupport::RunResult& r) {
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return json::parse(r.out, nullptr, /*allow_exceptions=*/false);
}

// Plays level `level` headless with `extra`, recording into `file`.
json record(const fs::path& data, const fs::path& file, const std::string& level,
            const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--headless", "--scene",    "Day_Car",    "--level",
                                   level,        "--report",   "--data-dir", data.string(),
                                   "--record",   file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return parse(runCarpark(args));
}

json replay(const fs::path& data, const fs::path& file) {
  return parse(runCarpark(
      {"--headless", "--replay", file.string(), "--report", "--data-dir", data.string()}));
}

std::string writeScript(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
  return file.string();
}

int lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

TEST(ReplayRun, RecordedAttemptsReplayToTheSameReport) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::string level;
    std::vector<std::string> extra;
  };
  // The autopilot hitching and parking a trailer; and a player's keys that hit the
  // layout's edges, reverse and blow the horn, stopped by the clock before the attempt ends.
  const std::string crash =
      writeScript(dir.path() / "crash.txt",
                  "0.4 key UpArrow down\n1.0 key RightArrow down\n2.2 key RightArrow up\n"
                  "2.5 key H down\n3.0 key H up\n4.5 key UpArrow up\n4.6 key R down\n"
                  "4.7 key R up\n4.8 key UpArrow down\n6.0 key LeftArrow down\n"
                  "7.5 key C down\n7.6 key C up\n9.0 key Space down\n");
  const Case cases[] = {
      {"autopilot with a trailer", "6", {"--autopilot"}},
      {"keys into the walls", "3", {"--input", crash, "--seconds", "12"}},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.path() / (c.level + ".replay");
    const json played = record(dir.path() / ("a" + c.level), file, c.level, c.extra);
    ASSERT_TRUE(played.is_object()) << c.what;
    const json replayed = replay(dir.path() / ("b" + c.level), file);
    ASSERT_TRUE(replayed.is_object()) << c.what;
    EXPECT_EQ(replayed["attempt"], played["attempt"]) << c.what;
    EXPECT_EQ(replayed["player"]["position"], played["player"]["position"]) << c.what;
    EXPECT_EQ(replayed["scene"], "Day_Car");
    // The replay played on a copy of the recorded save: its own data folder got no stars.
    EXPECT_FALSE(replayed["keys"].contains("Star" + c.level)) << c.what;
  }
}

TEST(ReplayRun, AWindowedAttemptReplaysHeadlessToTheSameResult) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    CARPARK_NO_WINDOW("xvfb-run is not installed");
  testsupport::TempDir dir;
  // Frames in a window last as long as they take, so this run is unlike any headless one;
  // the recording holds each frame as it was.
  const std::string script =
      writeScript(dir.path() / "play.txt",
                  "0.5 key UpArrow down\n3.4 key UpArrow up\n3.4 key Space down\n12 key Space up\n");
  const fs::path file = dir.path() / "window.replay";
  // X, D-Bus and Mesa keep allocations to the end of a windowed process.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const auto r = testsupport::runProgram(
      "xvfb-run", {"-a", "-s", "-screen 0 1280x720x24", CARPARK_BINARY, "--scene", "Day_Car",
                   "--level", "0", "--input", script, "--seconds", "14", "--report",
                   "--data-dir", (dir.path() / "a").string(), "--record", file.string()});
  const json played = parse(r);
  ASSERT_TRUE(played.is_object()) << r.err;
  // On a busy machine the window's frames may come too slowly to park in time; whatever
  // the attempt came to, the replay must come to the same.
  if (played["attempt"]["result"] != "passed")
    std::cerr << "windowed attempt did not park: " << played["attempt"].dump() << "\n";
  const json replayed = replay(dir.path() / "b", file);
  ASSERT_TRUE(replayed.is_object());
  EXPECT_EQ(replayed["attempt"], played["attempt"]);
}

TEST(ReplayRun, APassIsKeptAsTheLevelsBestUntilABetterOne) {
  testsupport::TempDir dir;
  const fs::path best = dir.path() / "replays" / "Day_Car-0.replay";
  auto bytesOf = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  // A damaged file where the best should be: one line, and the level plays on and keeps
  // its pass there.
  fs::create_directories(best.parent_path());
  std::ofstream(best) << "not a recording";
  const json autopilot = record(dir.path(), dir.path() / "1.replay", "0", {"--autopilot"});
  ASSERT_EQ(autopilot["attempt"]["result"], "passed");
  int warnings = 0;
  for (const json& l : autopilot["log"])
    warnings += l["level"] == "warning" &&
                l["text"].get<std::string>().find("Day_Car-0.replay") != std::string::npos;
  EXPECT_EQ(warnings, 1) << autopilot["log"].dump();
  EXPECT_EQ(bytesOf(best), bytesOf(dir.path() / "1.replay"));

  // A player's faster pass (no collision either) takes its place ...
  const std::string keys = writeScript(
      dir.path() / "keys.txt",
      "0.5 key UpArrow down\n3.4 key UpArrow up\n3.4 key Space down\n12 key Space up\n");
  const json faster =
      record(dir.path(), dir.path() / "2.replay", "0", {"--input", keys, "--seconds", "10"});
  ASSERT_EQ(faster["attempt"]["collisions"], autopilot["attempt"]["collisions"]);
  ASSERT_GT(faster["attempt"]["timeLeft"], autopilot["attempt"]["timeLeft"]);
  EXPECT_EQ(replay(dir.path() / "b", best)["attempt"], faster["attempt"]);

  // ... and the slower one again leaves it.
  const std::string kept = bytesOf(best);
  record(dir.path(), dir.path() / "3.replay", "0", {"--autopilot"});
  EXPECT_EQ(bytesOf(best), kept);
}

TEST(ReplayRun, ABadRecordingIsRefusedWithOneLine) {
  testsupport::TempDir dir;
  const fs::path good = dir.path() / "good.replay";
  record(dir.path() / "a", good, "0", {"--autopilot"});
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 100u);
  struct Case {
    const char* name;
    std::string content;
    const char* reason;
  };
  std::string cut = bytes.substr(0, bytes.size() / 2);
  std::string flipped = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x20);
  const Case cases[] = {
      {"cut.replay", cut, "damaged"},
      {"flipped.replay", flipped, "damaged"},
      {"scene.replay", "{ \"objects\": [] }", "not a replay file"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.path() / c.name;
    std::ofstream(file, std::ios::binary) << c.content;
    const auto r = runCarpark({"--headless", "--replay", file.string(), "--report", "--data-dir",
                               (dir.path() / "b").string()});
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.name), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  const auto missing = runCarpark({"--headless", "--replay", (dir.path() / "none.replay").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(lines(missing.err), 1) << missing.err;
}
