// The per-frame cost of the engine core: many live timed routines, and many components'
// per-frame steps. Both run inside a real headless engine frame, so the numbers include
// the scheduler's and the scene walk's own overhead.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

class Ticker : public Component {
 public:
  int ticks = 0;
  Routine tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine sleeper() { co_await WaitSeconds(1e6); }
};

class Stepper : public Component {
 public:
  float acc = 0;
  void onFrame() override { acc += time().deltaTime(); }
  void onLateFrame() override { acc *= 0.999f; }
};

// Routines that wake every frame: the worst case for the scheduler.
void BM_RoutinesEveryFrame(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  auto& holder = engine.activeScene().createObject("holder");
  auto& t = holder.addComponent<Ticker>();
  for (int i = 0; i < n; ++i) t.startRoutine(t.tick());
  engine.runFrames(2);
  for (auto _ : state) engine.frame();
  state.counters["routines"] = n;
}
BENCHMARK(BM_RoutinesEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines that are alive but waiting far in the future: what idle routines cost a frame.
void BM_RoutinesWaiting(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  auto& holder = engine.activeScene().createObject("holder");
  auto& t = holder.addComponent<Ticker>();
  for (int i = 0; i < n; ++i) t.startRoutine(t.sleeper());
  engine.runFrames(2);
  for (auto _ : state) engine.frame();
  state.counters["routines"] = n;
}
BENCHMARK(BM_RoutinesWaiting)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Components with onFrame and onLateFrame, one per object.
void BM_ComponentSteps(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i)
    engine.activeScene().createObject("o" + std::to_string(i)).addComponent<Stepper>();
  engine.runFrames(2);
  for (auto _ : state) engine.frame();
  state.counters["components"] = n;
}
BENCHMARK(BM_ComponentSteps)->Arg(5000)->Unit(benchmark::kMicrosecond);

// An empty scene: the frame's fixed overhead.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  engine.runFrames(2);
  for (auto _ : state) engine.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
