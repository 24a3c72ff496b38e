// Cost of the car's own lights and particles in a real level in a 1280x720 window: the
// game set up as the executable does, the night lot ("Scene2", default) or a day lot, the
// car standing behind the chase camera, fixed 1/60 s frames. Configurations: every car
// lamp dark; the headlights lit; headlights and reversing lamps; tyre smoke from all four
// wheels with the idle exhaust; the celebration's confetti in the air; and the headlights
// with four lamps per object instead of eight. Rounds interleave the configurations so a
// burst of load elsewhere hits each alike; each figure is the median round.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_car_effects [--frames N] [--rounds N]
//       [--scene NAME]
//   taskset -c 0,1 xvfb-run ... for two cores
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "game/GameSetup.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Quality.h"
#include "vehicle/CarEffects.h"
#include "vehicle/VehicleController2017.h"

using namespace platform;
using bench::percentile;
using bench::processMs;
using bench::wallMs;

namespace {

struct Car {
  carpark::VehicleController2017* controller = nullptr;
  std::vector<Light*> head, reverse, brake;
  std::vector<ParticleSystem*> smoke, confetti;
  ParticleSystem* exhaust = nullptr;

  void lamps(std::vector<Light*>& list, float v) {
    for (Light* l : list) l->intensity = v;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int frames = 240;
  int rounds = 5;
  std::string sceneName = "Scene2", only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (a == "--scene" && i + 1 < argc) {
      sceneName = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];  // configurations whose names start so, and the first for reference
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_car_effects [--frames N] [--rounds N] [--scene NAME]\n");
      return 2;
    }
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bench_car_effects_" + std::to_string(getpid()));
  carpark::GameConfig config;
  config.dataDir = data;
  config.headless = false;
  {
    Engine engine;
    carpark::setupEngine(engine, config);
    Quality& quality = Quality::of(engine);
    quality.vSyncCount = 0;
    if (!engine.loadSceneNow(sceneName)) return 1;
    Scene& scene = engine.activeScene();
    Window* window = engine.findModule<Window>();
    if (!window) {
      std::fprintf(stderr, "no window\n");
      return 1;
    }
    for (int i = 0; i < 200; ++i) engine.frame(1.0 / 60.0);  // past the start fade
    Car car;
    car.controller = carpark::VehicleController2017::instance.get();
    if (!car.controller) {
      std::fprintf(stderr, "%s has no car\n", sceneName.c_str());
      return 1;
    }
    // The bench sets every lamp itself.
    car.controller->canControll = false;
    SceneObject& body = car.controller->object();
    for (auto& l : car.controller->reverseLights) car.reverse.push_back(l.get());
    for (auto& l : car.controller->brakeLights) car.brake.push_back(l.get());
    if (auto* h = body.getComponent<carpark::HeadLamps>())
      for (auto& l : h->lamps) car.head.push_back(l.get());
    for (auto* s : body.getComponentsInChildren<carpark::TyreSmoke>(true)) {
      s->setEnabled(false);
      car.smoke.push_back(s->smoke.get());
    }
    for (auto* e : body.getComponentsInChildren<carpark::ExhaustSmoke>(true)) {
      e->setEnabled(false);
      car.exhaust = e->smoke.get();
    }
    SceneObject* confetti = scene.find("ConfettiCannons", true);
    if (confetti)
      for (auto* p : confetti->getComponentsInChildren<ParticleSystem>(true)) car.confetti.push_back(p);

    struct Config {
      const char* name;
      bool head, reverse, smoke, confetti;
      int lampsPerObject;
    };
    const Config configs[] = {
        {"car lamps dark, no particles", false, false, false, false, 8},
        {"headlights", true, false, false, false, 8},
        {"headlights and reversing lamps", true, true, false, false, 8},
        {"tyre smoke on 4 wheels and exhaust", false, false, true, false, 8},
        {"confetti in the air", false, false, false, true, 8},
        {"car lamps dark, 4 lamps per object", false, false, false, false, 4},
        {"headlights, 4 lamps per object", true, false, false, false, 4},
    };
    auto apply = [&](const Config& c) {
      car.lamps(car.brake, 0);
      car.lamps(car.head, c.head ? 4.5f : 0.0f);
      car.lamps(car.reverse, c.reverse ? 1.0f : 0.0f);
      for (ParticleSystem* p : car.smoke) p->emitting = c.smoke;
      if (car.exhaust) {
        car.exhaust->emitting = c.smoke;
        car.exhaust->rate = 14;
      }
      if (confetti) confetti->setActive(c.confetti);
      quality.lampsPerObject = c.lampsPerObject;
    };
    std::printf("%s\n", window->describe().c_str());
    std::printf("scene %s, threads available: %u, frames per configuration: %d\n",
                sceneName.c_str(), std::thread::hardware_concurrency(), frames);
    std::printf(
        "| configuration | fps | wall ms/frame | cpu ms/frame | particles alive |\n"
        "| --- | --- | --- | --- | --- |\n");
    const int perRound = std::max(10, frames / rounds);
    constexpr size_t kConfigs = sizeof configs / sizeof configs[0];
    std::vector<std::vector<double>> roundMs(kConfigs), roundCpu(kConfigs);
    std::vector<int> alive(kConfigs, 0);
    for (int round = 0; round < rounds; ++round)
      for (size_t k = 0; k < kConfigs; ++k) {
        if (k > 0 && !only.empty() && std::string(configs[k].name).find(only) != 0) continue;
        apply(configs[k]);
        for (int i = 0; i < 40; ++i) engine.frame(1.0 / 60.0);  // smoke builds up
        const double wall0 = wallMs(), cpu0 = processMs();
        for (int i = 0; i < perRound; ++i) {
          // The confetti kept in the air: a fresh burst whenever the last one has fallen.
          if (configs[k].confetti)
            for (ParticleSystem* p : car.confetti)
              if (p->count() < p->burst / 2) p->emit(p->burst);
          engine.frame(1.0 / 60.0);
        }
        roundMs[k].push_back((wallMs() - wall0) / perRound);
        roundCpu[k].push_back((processMs() - cpu0) / perRound);
        int n = 0;
        for (ParticleSystem* p : car.smoke) n += p->count();
        if (car.exhaust) n += car.exhaust->count();
        if (configs[k].confetti)
          for (ParticleSystem* p : car.confetti) n += p->count();
        alive[k] = n;
      }
    double offMs = 0, offCpu = 0;
    for (size_t k = 0; k < kConfigs; ++k) {
      if (roundMs[k].empty()) continue;  // left out by --only
      const double per = percentile(roundMs[k], 0.5);
      const double cpu = percentile(roundCpu[k], 0.5);
      if (k == 0) offMs = per, offCpu = cpu;
      std::printf("| %s | %.1f | %.1f (%+.1f) | %.1f (%+.1f) | %d |\n", configs[k].name,
                  1000.0 / per, per, per - offMs, cpu, cpu - offCpu, alive[k]);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}
