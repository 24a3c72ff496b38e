// Cost of the real TestDrive scene in a window: the game set up as the executable does,
// the car driven by a script (gas, the on-screen wheel turned both ways with the mouse, a
// camera switch), fixed 1/60 s frames. Reports frames per second and the main thread's CPU
// milliseconds per frame split into logic, physics and rendering.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench_testdrive [--frames N] [--no-shadows]
//   taskset -c 0,1 xvfb-run ... for two cores
#include <time.h>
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
#include "platform/core/SceneObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderModule.h"

using namespace platform;

using bench::processMs;
using bench::wallMs;

namespace {

double threadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}
// The physics step is bracketed by the last component's onPhysicsStep (the probe is
// created after the scene's own objects) and a scene service made after the world, whose
// physicsStep runs right after the world's.
double stepStart = 0;
double physicsMs = 0;
class StepStart : public Component {
 public:
  void onPhysicsStep() override { stepStart = wallMs(); }
};
class StepEnd : public SceneService {
 public:
  explicit StepEnd(Scene&) {}
  void physicsStep(float) override { physicsMs += wallMs() - stepStart; }
};

// Script time is the engine's frame clock, so every run sees the same inputs.
constexpr const char* kDrive =
    "0.3 key UpArrow down\n"
    "1.0 pointer down 200 330\n"
    "1.3 pointer move 290 285\n"
    "1.6 pointer move 330 200\n"
    "3.0 pointer move 290 285\n"
    "3.3 pointer move 200 330\n"
    "3.6 pointer move 110 285\n"
    "3.9 pointer move 70 200\n"
    "5.5 pointer up 70 200\n"
    "6.0 key C down\n"
    "6.1 key C up\n"
    "7.0 key C down\n"
    "7.1 key C up\n"
    "7.5 key Space down\n"
    "8.5 key Space up\n";

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  bool shadows = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (a == "--no-shadows") {
      shadows = false;
    } else {
      std::fprintf(stderr, "usage: bench_testdrive [--frames N] [--no-shadows]\n");
      return 2;
    }
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bench_testdrive_" + std::to_string(getpid()));

  std::string error;
  auto script = ScriptedInput::parse(kDrive, error);
  if (!script) {
    std::fprintf(stderr, "script: %s\n", error.c_str());
    return 1;
  }
  carpark::GameConfig config;
  config.dataDir = data;
  config.headless = false;
  config.addInputSources = [&script](Engine& engine) {
    engine.addModule(std::make_unique<ScriptedInput>(std::move(*script)));
  };
  int status = 0;
  {
    Engine engine;
    carpark::setupEngine(engine, config);
    Quality::of(engine).vSyncCount = 0;
    Quality::of(engine).shadows = shadows;
    if (!engine.loadSceneNow("TestDrive")) return 1;
    Scene& scene = engine.activeScene();
    if (!scene.findService<PhysicsWorld>()) {
      std::fprintf(stderr, "TestDrive has no physics world\n");
      return 1;
    }
    scene.createObject("StepProbe").addComponent<StepStart>();
    scene.service<StepEnd>();
    Window* window = engine.findModule<Window>();
    RenderModule* renderer = engine.findModule<RenderModule>();
    if (!window || !renderer) {
      std::fprintf(stderr, "no window or renderer\n");
      return 1;
    }
    int renderers = static_cast<int>(scene.findComponents<MeshRenderer>().size());
    int bodies = static_cast<int>(scene.findComponents<RigidBody>().size());

    // Warm-up: programs compiled, meshes uploaded, the car spawned and settled.
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);

    double render = 0, present = 0, mainCpu = 0;
    std::vector<double> frameMs;
    physicsMs = 0;
    const double wall0 = wallMs(), cpu0 = processMs();
    for (int i = 0; i < frames; ++i) {
      const double t0 = threadMs();
      const double w0 = wallMs();
      engine.frame(1.0 / 60.0);
      frameMs.push_back(wallMs() - w0);
      mainCpu += threadMs() - t0;
      render += renderer->stats().milliseconds;
      present += window->presentMilliseconds();
    }
    const double wall = wallMs() - wall0, cpu = processMs() - cpu0;
    std::sort(frameMs.begin(), frameMs.end());
    const double p50 = frameMs[frameMs.size() / 2];
    const double p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];

    std::printf("%s\n", window->describe().c_str());
    std::printf("threads available: %u; renderers: %d; rigid bodies: %d; frames: %d\n",
                std::thread::hardware_concurrency(), renderers, bodies, frames);
    std::printf(
        "TestDrive: %.1f fps, %.2f ms wall per frame (median %.2f, p99 %.2f), %.2f ms "
        "process CPU per frame\n",
        frames * 1000.0 / wall, wall / frames, p50, p99, cpu / frames);
    // Wall time of the main thread's frame: physics between the probes, the render step
    // (culling, drawing, UI) and the buffer swap, which waits for the GL driver's threads;
    // logic is the rest (events, input, starts, frame steps, routines, sound).
    const double logic = wall - physicsMs - render - present;
    std::printf(
        "  main thread, ms per frame: logic %.3f, physics %.3f, rendering %.3f + present "
        "%.3f; its CPU %.2f\n",
        logic / frames, physicsMs / frames, render / frames, present / frames, mainCpu / frames);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return status;
}
