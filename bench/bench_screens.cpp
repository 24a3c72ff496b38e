// The frame cost of the menus a player reads, in the game's window at a phone's size: the
// garage menu, its car selection and customising, the accessory shop and the night lot's
// menu, each with the top banner up as the consent screen leaves it. Per screen: the wall
// time of a frame (median and 95th percentile over 240 frames after 60 to settle) and the
// process's CPU time a frame.
//
//   xvfb-run -a -s "-screen 0 2400x1200x24" ./build/bench_screens 800x480
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 2400x1200x24" ./build/bench_screens 2340x1080
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "game/GameSetup.h"
#include "game/UiAuditRun.h"
#include "menu/MainUtility.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Screen {
  const char* name;
  const char* scene;
  std::vector<const char*> presses;  // buttons pressed after the scene settles
};

bool press(Engine& engine, const std::string& path) {
  SceneObject* o = engine.activeScene().find(path);
  auto* b = o ? o->getComponent<Button>() : nullptr;
  if (!b) return false;
  b->click();
  for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 800, height = 480;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: bench_screens WxH\n");
    return 2;
  }
  const std::vector<Screen> screens = {
      {"garage menu", "Garage", {}},
      {"car selection", "Garage", {"/GarageMenu/Canvas/MainMenu/Play"}},
      {"customising",
       "Garage",
       {"/GarageMenu/Canvas/MainMenu/Play", "/Canvas/CarSelection/MainMenu/Customize"}},
      {"settings", "Garage", {"/GarageMenu/Canvas/MainMenu/Settings"}},
      {"accessory shop", "Shop", {}},
      {"night lot menu", "ModeMenu", {"/Canvas/Notice/Box/Accept"}},
  };
  const auto data =
      std::filesystem::temp_directory_path() / ("bench_screens_" + std::to_string(getpid()));
  std::printf("window %dx%d, %ld cores online\n", width, height, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("| screen | frame, median | frame, p95 | CPU a frame |\n| --- | --- | --- | --- |\n");
  {
    Engine engine;
    carpark::GameConfig config;
    config.dataDir = data;
    config.headless = false;
    config.screenWidth = width;
    config.screenHeight = height;
    carpark::setupEngine(engine, config);
    carpark::bringUpAdsBefore(engine, "Garage");
    for (const Screen& s : screens) {
      if (!engine.loadSceneNow(s.scene)) return 1;
      for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
      bool ok = true;
      for (const char* p : s.presses) ok = ok && press(engine, p);
      // The night lot's loading screen stands for 5 s before its menu.
      if (std::string(s.scene) == "ModeMenu")
        for (int i = 0; i < 360; ++i) engine.frame(1.0 / 60.0);
      std::vector<double> frames;
      const double cpu0 = cpuMs();
      for (int i = 0; i < 240; ++i) {
        const double t0 = bench::wallMs();
        engine.frame(1.0 / 60.0);
        frames.push_back(bench::wallMs() - t0);
      }
      const double cpu = (cpuMs() - cpu0) / 240.0;
      std::printf("| %s%s | %.2f ms | %.2f ms | %.2f ms |\n", s.name, ok ? "" : " (a press missed)",
                  bench::percentile(frames, 0.5), bench::percentile(frames, 0.95), cpu);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}
