// Cost of the trailer and of skid marks. Headless (the default): the two trailer layouts
// driven by the autopilot from the start to the scored attempt, the wall time of each
// frame (logic and physics; the headless renderer only culls) before and after the hitch,
// median and p99; then ten minutes of sliding laps on a road pad (handbrake turns, every
// wheel laying marks): per minute the marks alive, their trail points, the process's
// resident memory and the frame time. With --window the sliding laps are drawn in a
// window, so the frame time includes drawing every mark; --uncapped lets every mark stay
// (no per-wheel limit), for comparison.
//
//   ./build/bench_trailer [--minutes N] [--uncapped]
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_trailer --window [--minutes N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "camera/SmoothFollow.h"
#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"
#include "vehicle/Autopilot.h"
#include "level/AutopilotAttempt.h"
#include "vehicle/SkidMarks.h"
#include "vehicle/SkidMarksTrail.h"
#include "vehicle/Trailer.h"
#include "vehicle/VehicleController2017.h"

using namespace platform;

using bench::percentile;
using bench::residentMb;
using bench::wallMs;

namespace {

struct Setup {
  std::filesystem::path data;
  Engine engine;
  explicit Setup(bool headless) {
    data = std::filesystem::temp_directory_path() /
           ("bench_trailer_" + std::to_string(getpid()) + (headless ? "h" : "w"));
    carpark::GameConfig config;
    config.dataDir = data;
    config.headless = headless;
    carpark::setupEngine(engine, config);
  }
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

int trailerLevels() {
  Setup s(true);
  s.engine.provide(std::make_unique<carpark::AutopilotSettings>(carpark::AutopilotSettings{true}));
  std::printf("%-6s %-8s %8s %10s %10s %10s %8s\n", "level", "phase", "frames", "median ms",
              "p99 ms", "max ms", "result");
  for (int level : {6, 9}) {
    s.engine.find<PreferenceStore>()->setInt(carpark::keys::kLevelId, level);
    if (!s.engine.loadSceneNow("Day_Car")) return 1;
    carpark::AutopilotAttempt attempt;
    std::vector<double> before, hitched;
    for (int f = 0; f < 60 * 240 && !attempt.ended(); ++f) {
      const double t0 = wallMs();
      s.engine.frame();
      const double ms = wallMs() - t0;
      const auto* t = s.engine.activeScene().findComponent<carpark::Trailer>();
      (t && t->isActive ? hitched : before).push_back(ms);
      attempt.observe();
    }
    const char* result = attempt.summary().result.c_str();
    for (auto [name, v] : {std::pair{"alone", &before}, std::pair{"hitched", &hitched}})
      if (!v->empty())
        std::printf("%-6d %-8s %8zu %10.3f %10.3f %10.3f %8s\n", level, name, v->size(),
                    percentile(*v, 0.5), percentile(*v, 0.99),
                    *std::max_element(v->begin(), v->end()), result);
  }
  return 0;
}

// A road pad a kilometre across, the first car, and a chase camera.
void skidPad(Scene& s) {
  SceneObject& ground = s.createObject("Pad");
  ground.setTag("Road");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.transform().setLocalScale({1000, 1, 1000});
  ground.addComponent<BoxCollider>();
  auto& look = s.createObject("PadLook");
  look.transform().setPosition({0, -0.001f, 0});
  look.transform().setLocalScale({1000, 0.001f, 1000});
  auto& r = look.addComponent<MeshRenderer>();
  const Assets& assets = *s.engine().find<Assets>();
  r.mesh = assets.get<Mesh>("Box");
  r.materials = {assets.get<Material>("Asphalt")};
  r.castShadows = false;
  instantiateTemplate(s, TemplateRef{"lights/Sun"});
  instantiateTemplate(s, TemplateRef{"cars/Car0"}, nullptr, {0, 0.05f, 0}, Quat::identity());
  SceneObject& cam = s.createObject("MainCamera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 4, -10});
  cam.addComponent<Camera>();
  auto& follow = cam.addComponent<carpark::SmoothFollow>();
  follow.distance = 9;
  follow.height = 4;
}

int slidingLaps(bool window, int minutes, bool uncapped) {
  Setup s(!window);
  if (window) Quality::of(s.engine).vSyncCount = 0;
  s.engine.registerScene("SkidPad", skidPad);
  if (!s.engine.loadSceneNow("SkidPad")) return 1;
  s.engine.frame();
  auto* car = carpark::VehicleController2017::instance.get();
  if (!car) return 1;
  car->canControll = true;
  // For comparison: marks that are never removed, as when nothing caps them.
  if (uncapped)
    for (auto* skid : s.engine.activeScene().findComponents<carpark::SkidMarks>())
      skid->maxMarks = 1 << 30;
  std::printf("%-6s %8s %8s %10s %10s %10s %10s %9s\n", "minute", "slides", "marks", "points",
              "RSS MB", "median ms", "p99 ms", "km");
  const int perMinute = 60 * 60;
  int slides = 0;
  double metres = 0;
  Vec3 last = car->transform().position();
  std::vector<bool> was(4, false);
  for (int minute = 1; minute <= minutes; ++minute) {
    std::vector<double> frameMs;
    for (int f = 0; f < perMinute; ++f) {
      // Laps of a circle: 3 s on the gas with the wheel turned, then 1 s of handbrake with
      // the wheel still turned: the tail steps out and the wheels slide.
      const int phase = ((minute - 1) * perMinute + f) % 240;
      const bool hand = phase >= 180;
      car->Move(hand ? 0.0f : 1.0f, 0.6f, hand);
      const double t0 = wallMs();
      s.engine.frame();
      frameMs.push_back(wallMs() - t0);
      const Vec3 at = car->transform().position();
      metres += Vec3::distance(at, last);
      last = at;
      auto skids = s.engine.activeScene().findComponents<carpark::SkidMarks>();
      for (size_t i = 0; i < skids.size() && i < was.size(); ++i) {
        if (skids[i]->skiding && !was[i]) ++slides;
        was[i] = skids[i]->skiding;
      }
    }
    size_t marks = 0, points = 0;
    for (auto* t : s.engine.activeScene().findComponents<carpark::SkidMarksTrail>()) {
      ++marks;
      points += t->points().size();
    }
    std::printf("%-6d %8d %8zu %10zu %10.1f %10.3f %10.3f %9.2f\n", minute, slides, marks, points,
                residentMb(), percentile(frameMs, 0.5), percentile(frameMs, 0.99), metres / 1000.0);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false, uncapped = false;
  int minutes = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--window") {
      window = true;
    } else if (a == "--uncapped") {
      uncapped = true;
    } else if (a == "--minutes" && i + 1 < argc) {
      minutes = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_trailer [--window] [--minutes N] [--uncapped]\n");
      return 2;
    }
  }
  if (!window && !uncapped && trailerLevels() != 0) return 1;
  return slidingLaps(window, minutes, uncapped);
}
