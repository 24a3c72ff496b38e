// The garage's costs: loading the Garage scene with its first frame (warm and cold), switching the
// car on show (next/previous: the old car removed, the next one cloned and started), and decoding
// a 1024 x 512 plate picture.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <memory>
#include <vector>

#include "game/GameSetup.h"
#include "garage/VehicleSelect.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PictureDecoder.h"
#include "platform/storage/PreferenceStore.h"

using namespace platform;

namespace {

struct Garage {
  Engine engine;
  Garage() {
    carpark::GameConfig config;
    carpark::setupSceneData(engine, config);
    auto& store = engine.provide(PreferenceStore::inMemory());
    store.setInt("FirstRun", 3);
    store.setInt("Car0", 3);
  }
  // The scene, its first frame, and the car selection shown (the menu's PLAY) with its frame.
  carpark::VehicleSelect* open() {
    engine.loadSceneNow("Garage");
    engine.runFrames(1);
    if (SceneObject* s = engine.activeScene().find("/Canvas/CarSelection", true))
      s->setActive(true);
    engine.runFrames(1);
    return engine.activeScene().findComponent<carpark::VehicleSelect>();
  }
};

void BM_GarageLoadAndFirstFrame(benchmark::State& state) {
  Garage g;
  for (auto _ : state) benchmark::DoNotOptimize(g.open());
}
BENCHMARK(BM_GarageLoadAndFirstFrame)->Unit(benchmark::kMillisecond);

// The same from a new engine each time: scene files and car templates read from disk.
void BM_GarageColdLoadAndFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Garage g;
    benchmark::DoNotOptimize(g.open());
  }
}
BENCHMARK(BM_GarageColdLoadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SwitchCar(benchmark::State& state) {
  Garage g;
  carpark::VehicleSelect* select = g.open();
  bool forward = true;
  for (auto _ : state) {
    if (select->ID >= 9) forward = false;
    if (select->ID <= 0) forward = true;
    forward ? select->NextCar() : select->PrevCar();
    g.engine.runFrames(1);  // the new car's start steps and the old one's removal
  }
}
BENCHMARK(BM_SwitchCar)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> plateFile(bool jpeg) {
  const int w = 1024, h = 512;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
  std::vector<uint8_t> out;
  auto append = [](void* c, void* d, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(c);
    v->insert(v->end(), static_cast<uint8_t*>(d), static_cast<uint8_t*>(d) + n);
  };
  if (jpeg)
    stbi_write_jpg_to_func(append, &out, w, h, 4, px.data(), 90);
  else
    stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4);
  return out;
}

void BM_DecodePlate1024x512(benchmark::State& state) {
  const auto bytes = plateFile(state.range(0) == 1);
  for (auto _ : state) {
    auto p = decodePicture(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(p.rgba.data());
  }
  state.counters["fileKB"] = static_cast<double>(bytes.size()) / 1024.0;
  state.SetLabel(state.range(0) == 1 ? "JPEG" : "PNG");
}
BENCHMARK(BM_DecodePlate1024x512)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
