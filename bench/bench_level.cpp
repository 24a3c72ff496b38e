// Cost of the parking levels. Headless (the default): loading "Day_Car" with all eleven
// layouts, and for every layout the wall time of each frame while the autopilot drives it
// from the start to the scored attempt (logic and physics; the headless renderer only
// culls), median and p99. With --window: frames per second of one layout in a window
// (compare with bench_testdrive), fixed 1/60 s frames, the autopilot driving.
//
//   ./build/bench_level [--loads N]
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_level --window [--level N] [--frames N]
//   taskset -c 0,1 xvfb-run ... for two cores
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "game/GameSetup.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"
#include "vehicle/Autopilot.h"
#include "level/AutopilotAttempt.h"

using namespace platform;

using bench::percentile;
using bench::wallMs;

namespace {

constexpr int kLevels = 11;

struct Setup {
  std::filesystem::path data;
  Engine engine;
  explicit Setup(bool headless) {
    data = std::filesystem::temp_directory_path() /
           ("bench_level_" + std::to_string(getpid()) + (headless ? "h" : "w"));
    carpark::GameConfig config;
    config.dataDir = data;
    config.headless = headless;
    carpark::setupEngine(engine, config);
    engine.provide(std::make_unique<carpark::AutopilotSettings>(carpark::AutopilotSettings{true}));
  }
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void setLevel(int n) { engine.find<PreferenceStore>()->setInt(carpark::keys::kLevelId, n); }
};

int headless(int loads) {
  Setup s(true);
  // Loading: the first read parses every template file; later loads of the same scene use
  // the parsed files again, as a Retry or Next does.
  std::vector<double> loadMs;
  for (int i = 0; i < loads; ++i) {
    s.setLevel(i % kLevels);
    const double t0 = wallMs();
    if (!s.engine.loadSceneNow("Day_Car")) return 1;
    loadMs.push_back(wallMs() - t0);
  }
  const Scene& scene = s.engine.activeScene();
  std::printf("threads available: %u\n", std::thread::hardware_concurrency());
  std::printf(
      "Day_Car load (all %d layouts, %zu objects, %zu colliders): first %.1f ms, then "
      "median %.1f ms, max %.1f ms (%d loads)\n",
      kLevels, scene.objects().size(), scene.findComponents<Collider>(true).size(), loadMs[0],
      percentile(std::vector<double>(loadMs.begin() + 1, loadMs.end()), 0.5),
      *std::max_element(loadMs.begin() + 1, loadMs.end()), loads);

  std::printf("%-6s %8s %8s %10s %10s %10s %10s %8s\n", "level", "frames", "bodies", "first ms",
              "median ms", "p99 ms", "max ms", "result");
  for (int n = 0; n < kLevels; ++n) {
    s.setLevel(n);
    if (!s.engine.loadSceneNow("Day_Car")) return 1;
    carpark::AutopilotAttempt attempt;
    std::vector<double> frameMs;
    for (int f = 0; f < 60 * 180 && !attempt.ended(); ++f) {
      const double t0 = wallMs();
      s.engine.frame();
      frameMs.push_back(wallMs() - t0);
      attempt.observe();  // not installed as a module here: one per layout
    }
    const size_t bodies = s.engine.activeScene().findComponents<RigidBody>().size();
    // The first frame starts every component and spawns the car; the rest is the drive.
    const double first = frameMs.front();
    frameMs.erase(frameMs.begin());
    std::printf("%-6d %8zu %8zu %10.3f %10.3f %10.3f %10.3f %8s\n", n, frameMs.size() + 1, bodies,
                first, percentile(frameMs, 0.5), percentile(frameMs, 0.99),
                *std::max_element(frameMs.begin(), frameMs.end()),
                attempt.summary().result.c_str());
  }
  return 0;
}

int windowed(int level, int frames) {
  Setup s(false);
  Quality::of(s.engine).vSyncCount = 0;
  s.setLevel(level);
  if (!s.engine.loadSceneNow("Day_Car")) return 1;
  Window* window = s.engine.findModule<Window>();
  if (!window) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  for (int i = 0; i < 30; ++i) s.engine.frame(1.0 / 60.0);
  const Scene& scene = s.engine.activeScene();
  std::vector<double> frameMs;
  const double wall0 = wallMs();
  for (int i = 0; i < frames; ++i) {
    const double t0 = wallMs();
    s.engine.frame(1.0 / 60.0);
    frameMs.push_back(wallMs() - t0);
  }
  const double wall = wallMs() - wall0;
  std::printf("%s\n", window->describe().c_str());
  std::printf("threads available: %u; level %d; active renderers: %zu; frames: %d\n",
              std::thread::hardware_concurrency(), level,
              scene.findComponents<MeshRenderer>().size(), frames);
  std::printf("Day_Car: %.1f fps, %.2f ms wall per frame (median %.2f, p99 %.2f)\n",
              frames * 1000.0 / wall, wall / frames, percentile(frameMs, 0.5),
              percentile(frameMs, 0.99));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  int level = 10, frames = 600, loads = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--window") {
      window = true;
    } else if (a == "--level" && i + 1 < argc) {
      level = std::clamp(std::atoi(argv[++i]), 0, kLevels - 1);
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (a == "--loads" && i + 1 < argc) {
      loads = std::max(2, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_level [--loads N] | --window [--level N] [--frames N]\n");
      return 2;
    }
  }
  return window ? windowed(level, frames) : headless(loads);
}
