// Cost and size of recordings. Headless, for every layout with the autopilot at the wheel:
// the recording's size per minute of play, the wall time of each frame with attempts
// recorded and without (median; the difference is what recording a frame costs), and the
// same with the ghost of the layout's best pass driving beside the car; then writing and
// reading a minute of recording.
//
//   ./build/bench_replay [--rounds N]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "game/GameSetup.h"
#include "level/AutopilotAttempt.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "replay/Recording.h"
#include "replay/ReplayService.h"
#include "state/Keys.h"

using bench::percentile;
using bench::wallMs;

namespace {

constexpr int kLevels = 11;

struct Run {
  std::vector<double> frameMs;
  size_t bytes = 0;
  double gameSeconds = 0;
  bool passed = false;
};

// One attempt of `level` from a fresh scene load, timing every frame.
Run attempt(platform::Engine& engine, carpark::replay::ReplayService& replays, int level) {
  engine.find<platform::PreferenceStore>()->setInt(carpark::keys::kLevelId, level);
  engine.loadSceneNow("Day_Car");
  Run run;
  carpark::AutopilotAttempt watch;
  for (int f = 0; f < 60 * 200 && !watch.ended(); ++f) {
    const double t0 = wallMs();
    engine.frame();
    run.frameMs.push_back(wallMs() - t0);
    watch.observe();
  }
  run.passed = watch.summary().result == "passed";
  if (const carpark::replay::Recording* r = replays.lastAttempt();
      r && r->header.attempt.result != "running") {
    run.bytes = carpark::replay::encode(*r).size();
    run.gameSeconds = r->gameSeconds();
  }
  return run;
}

double median(const std::vector<double>& v) { return percentile(v, 0.5); }

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  const auto data =
      std::filesystem::temp_directory_path() / ("bench_replay_" + std::to_string(getpid()));
  platform::Engine engine;
  carpark::GameConfig config;
  config.dataDir = data;
  config.headless = true;
  carpark::setupEngine(engine, config);
  carpark::enableAutopilot(engine, /*demo=*/false);
  auto& replays = *carpark::replay::ReplayService::of(engine);
  auto& store = *engine.find<platform::PreferenceStore>();

  std::printf("level  bytes  seconds  bytes/min  frame ms: recorded  not recorded  with ghost\n");
  double totalBytes = 0, totalMinutes = 0;
  std::vector<double> on, off, ghost;
  for (int level = 0; level < kLevels; ++level) {
    std::vector<double> a, b, g;
    Run first;
    for (int r = 0; r < rounds; ++r) {
      store.setInt(carpark::keys::kGhost, 0);
      replays.setRecordAttempts(true);
      Run rec = attempt(engine, replays, level);
      if (r == 0) first = rec;
      a.insert(a.end(), rec.frameMs.begin(), rec.frameMs.end());
      replays.setRecordAttempts(false);
      Run plain = attempt(engine, replays, level);
      b.insert(b.end(), plain.frameMs.begin(), plain.frameMs.end());
      // The first pass is kept as the best, so this attempt drives beside its ghost.
      store.setInt(carpark::keys::kGhost, carpark::kYes);
      replays.setRecordAttempts(true);
      Run withGhost = attempt(engine, replays, level);
      g.insert(g.end(), withGhost.frameMs.begin(), withGhost.frameMs.end());
    }
    const double minutes = first.gameSeconds / 60;
    totalBytes += static_cast<double>(first.bytes);
    totalMinutes += minutes;
    on.insert(on.end(), a.begin(), a.end());
    off.insert(off.end(), b.begin(), b.end());
    ghost.insert(ghost.end(), g.begin(), g.end());
    std::printf("%5d  %5zu  %7.1f  %9.0f  %17.3f  %12.3f  %10.3f%s\n", level, first.bytes,
                first.gameSeconds, minutes > 0 ? static_cast<double>(first.bytes) / minutes : 0,
                median(a), median(b), median(g), first.passed ? "" : "  (not passed)");
  }
  std::printf("all    bytes/min %.0f; frame median ms: recorded %.4f, not %.4f, ghost %.4f\n",
              totalBytes / totalMinutes, median(on), median(off), median(ghost));

  // Writing and reading a minute of windowed frames with the wheel turning all the time.
  carpark::replay::Recording minute;
  minute.header.gameVersion = CARPARK_VERSION;
  // Frame lengths jitter round 60 per second and the wheel wanders as a hand turns it.
  uint32_t noise = 24;
  auto next = [&noise] { return (noise = noise * 1664525u + 1013904223u) >> 8; };
  float steer = 0;
  for (int i = 0; i < 3600; ++i) {
    carpark::replay::Frame f;
    f.seconds = (155 + next() % 25) / 1e4;
    f.handedOver = true;
    f.input.motor = (i / 240) % 3 == 2 ? 0.0f : 1.0f;
    steer = std::clamp(steer + static_cast<float>(static_cast<int>(next() % 201) - 100) / 2000.0f,
                       -1.0f, 1.0f);
    f.input.steer = carpark::DriverInput::onGrid(steer);
    minute.frames.push_back(f);
  }
  std::vector<uint8_t> bytes;
  double t0 = wallMs();
  for (int i = 0; i < 20; ++i) bytes = carpark::replay::encode(minute);
  const double encodeMs = (wallMs() - t0) / 20;
  std::string error;
  t0 = wallMs();
  for (int i = 0; i < 20; ++i)
    carpark::replay::decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            error);
  const double decodeMs = (wallMs() - t0) / 20;
  std::printf("a minute of windowed steering: %zu bytes, written in %.2f ms, read in %.2f ms\n",
              bytes.size(), encodeMs, decodeMs);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}
