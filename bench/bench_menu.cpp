// Start-up and menu figures. From the process's launch: the first interactive frame of the
// garage menu (the start-up scene hands over to "Garage", build index 1), then the way a
// player goes into level 0 (PLAY, PLAY, level 1: the level panel's loading screen holds 5 s
// of real time by design) to the first frame of "Day_Car". Peak memory (VmHWM) at both
// points. Headless by default; --window opens the game's window (run under Xvfb).
// --scene NAME measures the first frame of that scene instead ("Consent", the consent
// screen at build index 0; "Day_Car", level 0 on its own), and the scene's own load and
// first frame apart from the engine's set-up. A fresh data
// folder every run unless --data-dir names one, which is kept: a second run then starts
// with the first one's caches (generated sounds, pictures, GL programs).
//
//   BENCH_LAUNCH_NS=$(date +%s%N) ./build/bench_menu [--scene NAME] [--data-dir DIR]
//   BENCH_LAUNCH_NS=$(date +%s%N) xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_menu
//   --window
// (without BENCH_LAUNCH_NS the launch is the kernel's start time, in 10 ms ticks; under
// xvfb-run, set it inside: xvfb-run ... sh -c 'BENCH_LAUNCH_NS=$(date +%s%N) exec ./build/...')
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchClock.h"
#include "game/GameSetup.h"
#include "level/LevelSelect.h"
#include "menu/MainUtility.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

/// A line of /proc/self/status in MB ("VmHWM", "VmRSS").
double statusMb(const std::string& key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

/// Runs frames (real time in a window, the fixed step headless) until `done`; false after
/// `maxFrames`.
template <class F>
bool frameUntil(Engine& engine, bool window, F done, int maxFrames = 60 * 30) {
  Clock::time_point last = Clock::now();
  for (int i = 0; i < maxFrames; ++i) {
    if (window) {
      const double dt = secondsSince(last);
      last = Clock::now();
      engine.frame(dt > 0 ? dt : 1.0 / 60.0);
    } else {
      engine.frame();
    }
    if (done()) return true;
  }
  return false;
}

/// Processor time the process has used so far, all threads, user and system: on a shared
/// machine this says more about the start's own cost than the wall clock does.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point mainStart = Clock::now();
  const double ageAtMain = bench::secondsSinceLaunch();
  bool window = false;
  std::string only;
  std::filesystem::path keptData;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--window") {
      window = true;
    } else if (a == "--scene" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--data-dir" && i + 1 < argc) {
      keptData = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_menu [--window] [--scene NAME] [--data-dir DIR]\n");
      return 2;
    }
  }

  const auto data = !keptData.empty()
                        ? keptData
                        : std::filesystem::temp_directory_path() /
                              ("bench_menu_" + std::to_string(getpid()) + (window ? "w" : "h"));
  int status = 0;
  {
    Engine engine;
    carpark::GameConfig config;
    config.dataDir = data;  // a fresh store: the first-run set-up is part of the start
    config.headless = !window;
    carpark::setupEngine(engine, config);
    if (!only.empty()) {
      const Clock::time_point loadStart = Clock::now();
      if (!engine.loadSceneNow(only)) return 1;
      const bool shown = frameUntil(engine, window, [&] {
        return engine.activeScene().name() == only && engine.time().frameCount() > 0;
      });
      engine.frame(window ? 1.0 / 60.0 : Time::kHeadlessFrameStep);
      const double load = secondsSince(loadStart);
      std::printf("%s run, %s store\n", window ? "windowed" : "headless",
                  keptData.empty() ? "fresh" : "kept");
      std::printf("process launch to main: %.3f s\n", ageAtMain);
      std::printf("process launch to the first interactive frame of %s: %.3f s%s\n", only.c_str(),
                  ageAtMain + secondsSince(mainStart), shown ? "" : " (NOT shown)");
      std::printf("%s load and first frame: %.1f ms\n", only.c_str(), load * 1000.0);
      std::printf("processor time by then: %.3f s\n", cpuSeconds());
      status = shown ? 0 : 1;
    }
    if (only.empty()) {
      // The start-up scene by name: a consent screen at build index 0 would add its question
      // and its 15 s loading phase, which are the ad layer's and by design.
      if (!engine.loadSceneNow("StartUp")) return 1;
      const bool inMenu = frameUntil(engine, window, [&] {
        return engine.activeScene().name() == "Garage" && engine.time().frameCount() > 0;
      });
      // One more frame: the menu's first frame with its own start steps run and drawn.
      engine.frame(window ? 1.0 / 60.0 : Time::kHeadlessFrameStep);
      const double toMenu = ageAtMain + secondsSince(mainStart);
      const double menuHwm = statusMb("VmHWM");
      const double menuCpu = cpuSeconds();

      double toLevel = 0, levelHwm = 0;
      auto* menu = engine.activeScene().findComponent<carpark::MainUtility>();
      if (inMenu && menu) {
        menu->playButton();
        menu->LevelSelection();
        if (carpark::LevelSelect* panel = carpark::LevelSelect::instance.get()) {
          panel->SelectLevel(0);
          panel->PlayLevel();
          if (frameUntil(
                  engine, window, [&] { return engine.activeScene().name() == "Day_Car"; },
                  60 * 60)) {
            toLevel = ageAtMain + secondsSince(mainStart);
            levelHwm = statusMb("VmHWM");
          }
        }
      }
      std::printf("%s run, %s store\n", window ? "windowed" : "headless",
                  keptData.empty() ? "fresh" : "kept");
      std::printf("process start to main: %.3f s (10 ms ticks)\n", ageAtMain);
      std::printf("process start to the first interactive garage-menu frame: %.3f s%s\n", toMenu,
                  inMenu ? "" : " (menu NOT reached)");
      std::printf("processor time by then: %.3f s\n", menuCpu);
      std::printf("peak memory in the menu: %.1f MB\n", menuHwm);
      if (toLevel > 0) {
        std::printf("process start to the first frame of level 0 through the menus: %.3f s (%s)\n",
                    toLevel,
                    window ? "of which 5 s is the level panel's loading screen"
                           : "its loading screen's 5 s pass as 300 fixed frames");
        std::printf("peak memory by the first frame of level 0: %.1f MB\n", levelHwm);
      } else {
        std::printf("level 0 NOT reached\n");
        status = 1;
      }
    }
  }
  std::error_code ec;
  if (keptData.empty()) std::filesystem::remove_all(data, ec);
  return status;
}
