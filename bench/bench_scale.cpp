// How the headless frame grows with the size of a scene: TestDrive as it is, against
// TestDrive with its lot (tarmac, markings, parked cars, cones, kerbs) laid out 16 times in
// a 4 × 4 grid, the car driven by the same script. Both runs headless with fixed 1/60 s
// frames, one after the other, alternating, so the ratio is from the same machine state.
// With --window the same in a window (real drawing, frames still stepped 1/60 s), and the
// figure is the main thread's own CPU time per frame, which leaves out waiting on the GL
// driver's threads.
//
//   ./build/bench_scale [--frames N] [--runs R] [--warmup N]
// (--warmup: frames run before measuring, 30 by default: the cones are still settling then;
// after about 150 they sleep.)
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_scale --window
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchClock.h"
#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDrive =
    "0.3 key UpArrow down\n"
    "2.0 key LeftArrow down\n"
    "3.0 key LeftArrow up\n"
    "4.0 key Space down\n"
    "5.0 key Space up\n";

/// An assets folder that is the game's own but for a TestDrive whose lot is repeated
/// `copies` times (1: unchanged).
fs::path makeAssets(const fs::path& root, int copies) {
  const fs::path source = platform::assetsDir();
  const fs::path dir = root / ("assets" + std::to_string(copies));
  fs::create_directories(dir / "scenes");
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "scenes")
      fs::create_symlink(fs::absolute(entry.path()), dir / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(source / "scenes"))
    fs::create_symlink(fs::absolute(entry.path()), dir / "scenes" / entry.path().filename());
  if (copies == 1) return dir;

  std::ifstream in(source / "scenes" / "TestDrive.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  const char* repeated[] = {"Lot", "Markings", "ParkedCars", "Cones", "Kerbs"};
  nlohmann::json extra = nlohmann::json::array();
  for (int k = 1; k < copies; ++k) {
    const int gx = k % 4 - 1, gz = k / 4 - 1;  // the original lot is cell (1, 1)
    for (const auto& object : scene["objects"]) {
      if (!object.contains("name")) continue;
      const std::string name = object["name"];
      if (std::find(std::begin(repeated), std::end(repeated), name) == std::end(repeated)) continue;
      nlohmann::json copy = object;
      copy["name"] = name + "_" + std::to_string(k);
      nlohmann::json pos = copy.value("position", nlohmann::json::array({0, 0, 0}));
      pos[0] = pos[0].get<double>() + 50.0 * gx;
      pos[2] = pos[2].get<double>() + 60.0 * gz;
      copy["position"] = pos;
      extra.push_back(copy);
    }
  }
  for (auto& e : extra) scene["objects"].push_back(e);
  // The grass grows to hold the grid.
  for (auto& object : scene["objects"])
    if (object.value("name", "") == "Grass") object["scale"] = {400, 1, 400};
  fs::remove(dir / "scenes" / "TestDrive.json");
  std::ofstream(dir / "scenes" / "TestDrive.json") << scene.dump();
  return dir;
}

double threadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct Result {
  int renderers = 0;
  int components = 0;
  double median = 0, p10 = 0, p90 = 0;
};

Result run(const fs::path& assets, const fs::path& data, int frames, int warmup, bool window) {
  std::string error;
  auto script = ScriptedInput::parse(kDrive, error);
  carpark::GameConfig config;
  config.dataDir = data;
  config.assetsDir = assets;
  config.headless = !window;
  config.addInputSources = [&script](Engine& engine) {
    engine.addModule(std::make_unique<ScriptedInput>(std::move(*script)));
  };
  Result r;
  Engine engine;
  carpark::setupEngine(engine, config);
  if (window) Quality::of(engine).vSyncCount = 0;
  if (!engine.loadSceneNow("TestDrive")) {
    std::fprintf(stderr, "TestDrive did not load from %s\n", assets.c_str());
    std::exit(1);
  }
  for (int i = 0; i < warmup; ++i) engine.frame(1.0 / 60.0);
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const double t0 = window ? threadMs() : bench::wallMs();
    engine.frame(1.0 / 60.0);
    ms.push_back((window ? threadMs() : bench::wallMs()) - t0);
  }
  r.renderers = static_cast<int>(engine.activeScene().findComponents<MeshRenderer>().size());
  r.components = static_cast<int>(engine.activeScene().components().size());
  r.median = bench::percentile(ms, 0.5);
  r.p10 = bench::percentile(ms, 0.1);
  r.p90 = bench::percentile(ms, 0.9);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300, runs = 3, warmup = 30;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--warmup" && i + 1 < argc) {
      warmup = std::max(0, std::atoi(argv[++i]));
    } else if (a == "--window") {
      window = true;
    } else {
      std::fprintf(stderr, "usage: bench_scale [--frames N] [--runs R] [--warmup N] [--window]\n");
      return 2;
    }
  }
  const fs::path root = fs::temp_directory_path() / ("bench_scale_" + std::to_string(getpid()));
  const fs::path one = makeAssets(root, 1), sixteen = makeAssets(root, 16);
  std::vector<double> ratios;
  for (int k = 0; k < runs; ++k) {
    const Result a = run(one, root / ("data1_" + std::to_string(k)), frames, warmup, window);
    const Result b = run(sixteen, root / ("data16_" + std::to_string(k)), frames, warmup, window);
    ratios.push_back(b.median / a.median);
    std::printf(
        "run %d: 1x %d renderers, %d components: median %.3f ms (p10 %.3f, p90 %.3f); "
        "16x %d renderers, %d components: median %.3f ms (p10 %.3f, p90 %.3f); ratio %.2f\n",
        k + 1, a.renderers, a.components, a.median, a.p10, a.p90, b.renderers, b.components,
        b.median, b.p10, b.p90, b.median / a.median);
  }
  if (window) std::printf("(window: main-thread CPU ms per frame)\n");
  std::sort(ratios.begin(), ratios.end());
  std::printf("16x / 1x frame: min %.2f, median %.2f, max %.2f\n", ratios.front(),
              ratios[ratios.size() / 2], ratios.back());
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
