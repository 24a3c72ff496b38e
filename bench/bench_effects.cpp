// Cost of each visual effect in the real gameplay scene (default "Day_Car") in a 1280x720
// window: the game set up as the executable does, the chase camera behind the parked car,
// fixed 1/60 s frames. Each configuration runs the same frames after a warm-up; the figures
// are frames per second and wall milliseconds per frame. The sun shafts are measured with
// the sun held on screen (a sun point ahead of the camera), since with the scene's own sun
// behind the camera they cost nothing; the mirror is a 1 m glossy tile kept in view ahead
// of the camera; the planar reflection mirrors the whole view about the ground.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_effects [--frames N] [--scene NAME]
//       [--bloom-iterations N] [--only CONFIGURATION] [--shots DIR]
//   taskset -c 0,1 xvfb-run ... for two cores
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "effects/MirrorReflection.h"
#include "effects/MobileColorGrading.h"
#include "effects/PlanarReflectionManagers.h"
#include "game/GameSetup.h"
#include "platform/app/Run.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SunShafts.h"

using namespace platform;

using bench::percentile;
using bench::processMs;
using bench::wallMs;

namespace {

struct Effects {
  carpark::MobileColorGrading* grading = nullptr;
  Bloom* bloom = nullptr;
  SunShafts* shafts = nullptr;
  carpark::MirrorReflection* mirror = nullptr;
  carpark::PlanarReflectionManagers* planar = nullptr;

  void set(bool g, bool b, bool s, bool m, bool p) {
    grading->setEnabled(g);
    bloom->setEnabled(b);
    shafts->setEnabled(s);
    mirror->setEnabled(m);
    mirror->object().setActive(m);
    planar->setEnabled(p);
  }
};

// The camera's own effect, or a new one when the scene has none.
template <class T>
T* ensure(SceneObject& camera) {
  if (T* t = camera.getComponent<T>()) return t;
  return &camera.addComponent<T>();
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  std::string sceneName = "Day_Car";
  int bloomIterations = 2;
  std::string only, shots;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (a == "--scene" && i + 1 < argc) {
      sceneName = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--shots" && i + 1 < argc) {
      shots = argv[++i];
    } else if (a == "--bloom-iterations" && i + 1 < argc) {
      bloomIterations = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: bench_effects [--frames N] [--scene NAME] [--bloom-iterations N]\n"
                   "                     [--only CONFIGURATION] [--shots DIR]\n");
      return 2;
    }
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bench_effects_" + std::to_string(getpid()));
  carpark::GameConfig config;
  config.dataDir = data;
  config.headless = false;
  {
    Engine engine;
    carpark::setupEngine(engine, config);
    Quality::of(engine).vSyncCount = 0;
    if (!engine.loadSceneNow(sceneName)) return 1;
    Scene& scene = engine.activeScene();
    Window* window = engine.findModule<Window>();
    if (!window) {
      std::fprintf(stderr, "no window\n");
      return 1;
    }
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
    Camera* camera = Camera::main(scene);
    if (!camera) {
      std::fprintf(stderr, "%s has no main camera\n", sceneName.c_str());
      return 1;
    }
    SceneObject& cam = camera->object();
    Assets* assets = engine.find<Assets>();
    Effects fx;
    fx.grading = ensure<carpark::MobileColorGrading>(cam);
    fx.bloom = ensure<Bloom>(cam);
    fx.bloom->iterations = bloomIterations;
    fx.shafts = ensure<SunShafts>(cam);
    // The sun held on screen: a point far ahead and a little up, carried by the camera.
    SceneObject& sunPoint = scene.createObject("BenchSun", &cam);
    sunPoint.transform().setLocalPosition({40, 60, 300});
    fx.shafts->sunTransform = Ref<SceneObject>(&sunPoint);

    SceneObject& tile = scene.createObject("BenchMirror", &cam);
    tile.transform().setLocalPosition({0, -1.6f, 6});
    tile.transform().setLocalEulerAngles({-20, 0, 0});
    tile.transform().setLocalScale({0.1f, 1, 0.1f});
    auto& tileRenderer = tile.addComponent<MeshRenderer>();
    tileRenderer.mesh = assets->get<Mesh>("Plane");
    tileRenderer.materials = {assets->get<Material>("ReflectiveTile")};
    fx.mirror = &tile.addComponent<carpark::MirrorReflection>();

    SceneObject& floor = scene.createObject("BenchFloor");
    floor.transform().setPosition({0, 0.0f, 0});
    floor.transform().setLocalScale({20, 1, 20});
    fx.planar = &cam.addComponent<carpark::PlanarReflectionManagers>();
    fx.planar->reflectionPlane = Ref<SceneObject>(&floor);
    fx.planar->floorMaterial = assets->get<Material>("ReflectiveFloor");
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);  // the planar reflection starts

    struct Config {
      const char* name;
      bool g, b, s, m, p;
    };
    const Config configs[] = {
        {"all off", false, false, false, false, false},
        {"colour grading", true, false, false, false, false},
        {"bloom", false, true, false, false, false},
        {"sun shafts (sun on screen)", false, false, true, false, false},
        {"one mirror (256 px)", false, false, false, true, false},
        {"planar reflection", false, false, false, false, true},
        {"all on", true, true, true, true, true},
    };
    std::printf("%s\n", window->describe().c_str());
    std::printf("scene %s, threads available: %u, frames per configuration: %d\n",
                sceneName.c_str(), std::thread::hardware_concurrency(), frames);
    std::printf(
        "| configuration | fps | wall ms/frame | median | p99 | cpu ms/frame |\n| --- | --- | --- "
        "| --- | --- | --- |\n");
    // Rounds over all configurations, so a burst of load elsewhere on the machine hits
    // every configuration alike; each figure is the median of the rounds.
    constexpr int kRounds = 3;
    const int perRound = std::max(10, frames / kRounds);
    constexpr size_t kConfigs = sizeof configs / sizeof configs[0];
    std::vector<std::vector<double>> roundMs(kConfigs), allFrames(kConfigs), roundCpu(kConfigs);
    for (int round = 0; round < kRounds; ++round)
      for (size_t k = 0; k < kConfigs; ++k) {
        if (!only.empty() && std::string(configs[k].name).find(only) != 0) continue;
        const Config& c = configs[k];
        fx.set(c.g, c.b, c.s, c.m, c.p);
        for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);
        const double wall0 = wallMs(), cpu0 = processMs();
        for (int i = 0; i < perRound; ++i) {
          const double w0 = wallMs();
          engine.frame(1.0 / 60.0);
          allFrames[k].push_back(wallMs() - w0);
        }
        roundMs[k].push_back((wallMs() - wall0) / perRound);
        roundCpu[k].push_back((processMs() - cpu0) / perRound);
        if (!shots.empty() && round == 0) {
          // One picture of each configuration, to compare what the effects look like.
          window->setCapture(true);
          engine.frame(1.0 / 60.0);
          std::vector<uint8_t> rgba;
          int w = 0, h = 0;
          if (window->lastFrame(rgba, w, h)) {
            std::string file = c.name;
            for (char& ch : file)
              if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
            writePng(std::filesystem::path(shots) / (file + ".png"), w, h, rgba);
          }
          window->setCapture(false);
        }
      }
    double offMs = 0, offCpu = 0;
    for (size_t k = 0; k < kConfigs; ++k) {
      if (roundMs[k].empty()) continue;  // left out by --only
      const double per = percentile(roundMs[k], 0.5);
      const double perCpu = percentile(roundCpu[k], 0.5);
      if (k == 0) offMs = per, offCpu = perCpu;
      std::printf("| %s | %.1f | %.2f (%+.2f) | %.2f | %.2f | %.1f (%+.1f) |\n", configs[k].name,
                  1000.0 / per, per, per - offMs, percentile(allFrames[k], 0.5),
                  percentile(allFrames[k], 0.99), perCpu, perCpu - offCpu);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}
