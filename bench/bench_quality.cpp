// Frames per second per quality tier in the game's own scenes at 1280x720, each beside the
// same-meshes floor measured in the same run: every renderer drawn with one plain lit
// material (the sun alone: no shadow, sky, lamps, fog, image effects or second camera).
// The game is set up as the executable does (windowed, fixed 1/60 s frames, game time held
// still while measuring so every tier draws the same picture). Rounds go over all tiers and
// the floor so a burst of load elsewhere hits them alike; the figures are min / median / max
// of the rounds. With --costs, what the sky reflection, each kind of lamp and the particles
// add at the High tier, and the draw calls per frame.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_quality [--frames N] [--rounds R]
//       [--case NAME] [--costs] [--shots DIR]
//   taskset -c 0,1 xvfb-run ... for two cores
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "game/GameSetup.h"
#include "menu/QualityChoice.h"
#include "platform/app/Run.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"
#include "vehicle/Autopilot.h"
#include "vehicle/Trailer.h"

using namespace platform;

using bench::wallMs;

namespace {

// One row of the results table. The name is also what --case matches and the start of the
// screenshot's file name.
struct Case {
  const char* name;
  const char* scene;
  int level;  // -1: the scene's own
  // True installs the autopilot, and measuring waits until it has hitched the trailer.
  bool trailer;
};

const Case kCases[] = {
    {"Garage", "Garage", -1, false},
    {"Day_Car level 0", "Day_Car", 0, false},
    {"Day_Car level 9, trailer hitched", "Day_Car", 9, true},
    {"Scene2", "Scene2", -1, false},
};

// The order matches indices 0 to 2 of the results in runCase and the table's columns; the floor
// takes index 3.
constexpr QualityTier kTiers[] = {QualityTier::Low, QualityTier::Medium, QualityTier::High};

// Everything a floor frame leaves out, switched off; and back on as it was.
class Floor {
 public:
  // Only collects; nothing in the scene changes until set(true). Cameras, components, lamps and
  // particles that are already off are left out, so set(false) cannot switch on something the
  // scene had disabled. Objects created later are not covered, so build this once the scene has
  // settled.
  Floor(Engine& engine, Scene& scene, Camera& main) : engine_(engine), main_(main) {
    plain_ = std::make_shared<Material>(builtinShader("Standard"), "Floor");
    plain_->setColor("_Color", {0.7f, 0.7f, 0.7f, 1});
    for (MeshRenderer* r : scene.findComponents<MeshRenderer>(true))
      renderers_.push_back({r, r->materials});
    for (Camera* c : scene.findComponents<Camera>(true))
      if (c != &main && c->enabled()) others_.push_back(c);
    // Whatever else is enabled on the main camera's object goes too, such as its image effects;
    // the camera itself must stay on to draw the floor.
    for (const auto& c : main.object().components())
      if (c && c.get() != &main && c->enabled()) mainComponents_.push_back(c.get());
    for (Light* l : Light::allLights(scene))
      if (l->type != LightType::Directional && l->enabled()) lamps_.push_back(l);
    for (ParticleSystem* p : scene.findComponents<ParticleSystem>(true))
      if (p->enabled()) particles_.push_back(p);
  }

  // Calls must alternate, starting with true: that call saves the quality, fog and clear flags as
  // they are at that moment, and false writes them back. A second true in a row would save the
  // floor's own settings as the ones to restore.
  void set(bool on) {
    Quality& q = Quality::of(engine_);
    RenderSettings& settings = main_.object().scene().service<RenderSettings>();
    if (on) {
      saved_ = q;
      fog_ = settings.fog;
      clear_ = main_.clearFlags;
      q.shadows = false;
      q.pixelLightCount = 0;
      q.antiAliasing = 0;
      q.renderScale = 1.0f;
      settings.fog = false;
      main_.clearFlags = CameraClear::SolidColor;
    } else {
      q = saved_;
      settings.fog = fog_;
      main_.clearFlags = clear_;
    }
    for (auto& [r, materials] : renderers_) {
      if (!r) continue;
      // Each material slot gets the plain material, so a renderer with three materials keeps three
      // slots. One with an empty list gets a single slot and is still drawn.
      if (on)
        r->materials.assign(std::max<size_t>(1, materials.size()), plain_);
      else
        r->materials = materials;
    }
    for (Camera* c : others_) c->setEnabled(!on);
    for (Component* c : mainComponents_) c->setEnabled(!on);
    for (Light* l : lamps_) l->setEnabled(!on);
    for (ParticleSystem* p : particles_) p->setEnabled(!on);
  }

  // Public because the --costs part of runCase switches these same lists by kind.
  std::vector<Light*> lamps_;
  std::vector<ParticleSystem*> particles_;

 private:
  Engine& engine_;
  Camera& main_;
  std::shared_ptr<Material> plain_;
  // Holds a copy of each renderer's list; the shared pointers keep the real materials alive while
  // the plain one stands in.
  std::vector<std::pair<MeshRenderer*, std::vector<std::shared_ptr<Material>>>> renderers_;
  std::vector<Camera*> others_;
  std::vector<Component*> mainComponents_;
  Quality saved_;
  bool fog_ = false;
  CameraClear clear_ = CameraClear::Skybox;
};

struct Sample {
  double fps = 0;
  double drawCalls = 0;
};

// Runs eight untimed frames first, so work caused by the settings just changed does not count,
// then times the whole batch.
Sample measure(Engine& engine, int frames) {
  for (int i = 0; i < 8; ++i) engine.frame(1.0 / 60.0);
  auto* render = engine.findModule<RenderModule>();
  // Null with another backend, in which case the draw calls are reported as 0.
  auto* gl = render ? dynamic_cast<GlBackend*>(&render->backend()) : nullptr;
  double calls = 0;
  const double t0 = wallMs();
  for (int i = 0; i < frames; ++i) {
    engine.frame(1.0 / 60.0);
    if (gl) calls += gl->drawCalls();
  }
  // A mean over the batch, not a median: 40 frames in 800 ms are 20 ms each, so 50 fps.
  const double ms = (wallMs() - t0) / frames;
  return {1000.0 / ms, calls / frames};
}

// Takes its own copy to sort, leaving the caller's rounds in order. It needs at least one value,
// which main's minimum of one round ensures. With an even count the middle is the upper one: index
// 2 of four.
std::string stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f / %.1f / %.1f", v.front(), v[v.size() / 2], v.back());
  return buf;
}

// Draws one extra frame with capture on and switches it off again, so the measured frames run
// without it.
void shot(Window& window, Engine& engine, const std::string& dir, const std::string& name) {
  window.setCapture(true);
  engine.frame(1.0 / 60.0);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (window.lastFrame(rgba, w, h)) {
    std::string file = name;
    // Keeps letters and digits only: "Day_Car level 9, trailer hitched High" becomes
    // "Day_Car_level_9__trailer_hitched_High". The cast matters because isalnum is undefined for
    // negative char values.
    for (char& ch : file)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    writePng(std::filesystem::path(dir) / (file + ".png"), w, h, rgba);
  }
  window.setCapture(false);
}

// Builds a new engine for the case, brings the scene to a steady state, freezes it, then measures
// and prints one table row. Returns nonzero when the scene, window, trailer or main camera is not
// there.
int runCase(const Case& c, int frames, int rounds, bool costs, const std::string& shots) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bench_quality_" + std::to_string(getpid()));
  carpark::GameConfig config;
  config.dataDir = data;
  config.headless = false;
  config.quality = QualityTier::High;
  int status = 0;
  {
    // Lives in this inner block so that it is destroyed before its data folder is deleted below.
    Engine engine;
    carpark::setupEngine(engine, config);
    // Waiting for the display would cap the frame rate and hide the differences between the tiers.
    Quality::of(engine).vSyncCount = 0;
    // Stored before the load, as the scene reads which level to show from the preferences; -1
    // leaves the stored value alone.
    if (c.level >= 0) engine.find<PreferenceStore>()->setInt(carpark::keys::kLevelId, c.level);
    if (c.trailer)
      engine.provide(
          std::make_unique<carpark::AutopilotSettings>(carpark::AutopilotSettings{true}));
    if (!engine.loadSceneNow(c.scene)) return 1;
    Scene& scene = engine.activeScene();
    Window* window = engine.findModule<Window>();
    if (!window) return 1;
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
    if (c.trailer) {
      // The autopilot drives to the trailer; once it is hitched, a second more, then hold.
      int f = 0;
      // Gives up after 7,200 frames, 120 s of game time.
      for (; f < 60 * 120; ++f) {
        const auto* t = scene.findComponent<carpark::Trailer>();
        if (t && t->isActive) break;
        engine.frame(1.0 / 60.0);
      }
      // The loop also ends when its frames run out, so the hitch is checked again before anything
      // is measured.
      const auto* t = scene.findComponent<carpark::Trailer>();
      if (!t || !t->isActive) {
        std::fprintf(stderr, "%s: the trailer was not hitched after %d frames\n", c.name, f);
        return 1;
      }
      for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
    }
    // Has to follow the drive: with a scale of 0 the car would never reach the trailer. Frames are
    // still drawn, but game time stands still.
    engine.time().setTimeScale(0.0f);
    Camera* main = Camera::main(scene);
    if (!main) return 1;
    // Built after the freeze, so its lists describe the very scene that is measured.
    Floor floor(engine, scene, *main);

    std::vector<std::vector<double>> fps(4);
    std::vector<double> calls(4);
    for (int round = 0; round < rounds; ++round) {
      for (size_t k = 0; k < 3; ++k) {
        carpark::menu::applyQualityTier(engine, kTiers[k]);
        const Sample s = measure(engine, frames);
        fps[k].push_back(s.fps);
        // Overwritten each round, so the table shows the last round's mean, while the fps figures
        // keep every round.
        calls[k] = s.drawCalls;
        if (!shots.empty() && round == 0)
          shot(*window, engine, shots,
               std::string(c.name) + " " + std::string(Quality::tierName(kTiers[k])));
      }
      // Back to High first, so each round's floor starts from the same settings and set(false)
      // restores that tier.
      carpark::menu::applyQualityTier(engine, QualityTier::High);
      floor.set(true);
      const Sample s = measure(engine, frames);
      fps[3].push_back(s.fps);
      calls[3] = s.drawCalls;
      if (!shots.empty() && round == 0) shot(*window, engine, shots, std::string(c.name) + " floor");
      floor.set(false);
    }
    std::printf("| %s | %s | %s | %s | %s | %.0f / %.0f / %.0f / %.0f |\n", c.name,
                stats(fps[0]).c_str(), stats(fps[1]).c_str(), stats(fps[2]).c_str(),
                stats(fps[3]).c_str(), calls[0], calls[1], calls[2], calls[3]);
    std::fflush(stdout);

    if (costs) {
      // Each at High against High, back to back, the median of the rounds.
      carpark::menu::applyQualityTier(engine, QualityTier::High);
      // A reference to the engine's live settings, so the lambdas below change what the next frame
      // draws.
      Quality& q = Quality::of(engine);
      // Calling set with true leaves the feature on, with false takes it away.
      struct Cost {
        const char* name;
        std::function<void(bool)> set;
      };
      // Goes through the floor's list, which holds just the lamps that were on, so lamps the scene
      // keeps dark stay dark.
      auto lampsOf = [&floor](LightType type, bool on) {
        for (Light* l : floor.lamps_)
          if (l->type == type) l->setEnabled(on);
      };
      int points = 0, spots = 0;
      // The conditional picks which counter to raise; whatever is not a point lamp counts as a
      // spot.
      for (Light* l : floor.lamps_) (l->type == LightType::Point ? points : spots) += 1;
      // Read at High before any cost is measured, since the first entry overwrites the setting.
      const int skySize = q.skyCubeSize;
      // Stays null in a scene without an enabled directional light, and that entry then changes
      // nothing. With several, the last one found is used.
      Light* sun = nullptr;
      for (Light* l : Light::allLights(scene))
        if (l->type == LightType::Directional && l->enabled()) sun = l;
      const std::vector<Cost> list = {
          {"sky reflection (cube 128 -> 16)", [&](bool on) { q.skyCubeSize = on ? skySize : 16; }},
          {"point lamps", [&](bool on) { lampsOf(LightType::Point, on); }},
          {"spot lamps", [&](bool on) { lampsOf(LightType::Spot, on); }},
          {"the sun and its shadow",
           [&](bool on) {
             if (sun) sun->setEnabled(on);
           }},
          {"the sun's shadow", [&](bool on) { q.shadows = on; }},
          {"particles",
           [&](bool on) {
             for (ParticleSystem* p : floor.particles_) p->setEnabled(on);
           }},
      };
      std::printf("  %s: %d point lamps, %d spot lamps, %zu particle systems\n", c.name, points,
                  spots, floor.particles_.size());
      // The features are measured one at a time. Each round ends with the feature back on, so the
      // next one is again compared with the full High picture.
      for (const Cost& cost : list) {
        std::vector<double> with, without;
        for (int round = 0; round < rounds; ++round) {
          cost.set(true);
          // Turned back into milliseconds, because frame times can be subtracted and frame rates
          // cannot: 50 fps is 20 ms.
          with.push_back(1000.0 / measure(engine, frames).fps);
          cost.set(false);
          without.push_back(1000.0 / measure(engine, frames).fps);
          cost.set(true);
        }
        std::sort(with.begin(), with.end());
        std::sort(without.begin(), without.end());
        // The difference printed is between two medians, not a median of paired differences. 21.0
        // ms with and 18.5 ms without shows as +2.5 ms; a small negative figure is noise.
        const double a = with[with.size() / 2], b = without[without.size() / 2];
        std::printf("  | %s | %.1f ms with, %.1f ms without | %+.1f ms |\n", cost.name, a, b,
                    a - b);
      }
      std::fflush(stdout);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return status;
}

}  // namespace

// An unknown option, or one missing its value, prints the usage and returns 2.
int main(int argc, char** argv) {
  int frames = 40, rounds = 3;
  bool costs = false;
  std::string only, shots;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      // Text that is not a number reads as 0 and so becomes the minimum of 5.
      frames = std::max(5, std::atoi(argv[++i]));
    } else if (a == "--rounds" && i + 1 < argc) {
      // At least one round, since the medians index into the list of rounds.
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--case" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--costs") {
      costs = true;
    } else if (a == "--shots" && i + 1 < argc) {
      shots = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_quality [--frames N] [--rounds R] [--case NAME] [--costs] "
                   "[--shots DIR]\n");
      return 2;
    }
  }
  std::printf("threads available: %u, frames per measurement: %d, rounds: %d\n",
              std::thread::hardware_concurrency(), frames, rounds);
  std::printf(
      "| scene | Low fps | Medium fps | High fps | floor fps | draw calls (L / M / H / "
      "floor) |\n| --- | --- | --- | --- | --- | --- |\n");
  for (const Case& c : kCases) {
    // Matches from the start of the name: "Day_Car" runs both parking cases, "Day_Car level 9"
    // just the one with the trailer.
    if (!only.empty() && std::string(c.name).find(only) != 0) continue;
    // The first case that fails ends the run with its status; rows already printed stand.
    if (int s = runCase(c, frames, rounds, costs, shots); s != 0) return s;
  }
  return 0;
}
