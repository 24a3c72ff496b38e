// The per-frame cost of sound: sources keeping their clocks on game time (every run pays
// this), and the OpenAL mirror that sets gain, pitch, looping and position of every voice
// each frame (windowed runs). Sources are looping engine hums that change pitch every frame,
// as the cars' engines do. The device is OpenAL Soft's null driver, so mixing happens on its
// own thread and only the game thread's share is measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

class Revver : public Component {
 public:
  AudioSource* source = nullptr;
  float phase = 0;
  void onFrame() override {
    phase += 0.05f;
    source->pitch = 1.0f + 0.5f * std::sin(phase);
  }
};

void addSources(Engine& engine, int n, float spatialBlend) {
  auto clip = makeEngineLoop();
  for (int i = 0; i < n; ++i) {
    auto& o = engine.activeScene().createObject("Car" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i % 8) * 5, 0, static_cast<float>(i / 8) * 5});
    auto s = std::make_unique<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->spatialBlend = spatialBlend;
    AudioSource& ref = *s;
    o.addComponent(std::move(s));
    o.addComponent<Revver>().source = &ref;
  }
}

// Clocks only: no module installed.
void BM_SourcesHeadless(benchmark::State& state) {
  Engine engine;
  addSources(engine, static_cast<int>(state.range(0)), 0);
  engine.runFrames(2);
  for (auto _ : state) engine.frame();
  state.counters["sources"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SourcesHeadless)->Arg(64)->Unit(benchmark::kMicrosecond);

// Clocks plus the OpenAL mirror; range(1) is the spatial blend (0 plain stereo, 1 positioned).
void BM_SourcesOnDevice(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0);
  Engine engine;
  AudioModule& module = AudioModule::install(engine);
  if (!module.hasDevice()) {
    state.SkipWithError("no OpenAL device");
    return;
  }
  addSources(engine, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  engine.runFrames(2);
  for (auto _ : state) engine.frame();
  state.counters["sources"] = static_cast<double>(state.range(0));
  state.counters["voices"] = module.liveSourceCount();
}
BENCHMARK(BM_SourcesOnDevice)
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Unit(benchmark::kMicrosecond);

// The mirror's fixed cost with nothing playing (the listener's pose and gain).
void BM_EmptyFrameWithDevice(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0);
  Engine engine;
  AudioModule::install(engine);
  engine.runFrames(2);
  for (auto _ : state) engine.frame();
}
BENCHMARK(BM_EmptyFrameWithDevice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
