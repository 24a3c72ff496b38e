// The player car's own cost per frame: the controller's step (drive train, gearbox, lamps,
// wheel and steering-wheel poses) and its four wheels' share of each physics step, measured
// on the real car template driving on flat ground in a headless engine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/PreferenceStore.h"
#include "vehicle/VehicleController2017.h"

using namespace platform;

namespace {

// A headless engine with a ground box and the first car template on it, driving a wide
// circle at full throttle.
struct Drive {
  Engine engine;
  carpark::VehicleController2017* car = nullptr;

  Drive() {
    carpark::GameConfig config;
    carpark::setupSceneData(engine, config);
    engine.provide(PreferenceStore::inMemory());
    engine.registerScene("BenchLot", [](Scene& s) {
      SceneObject& ground = s.createObject("Ground");
      ground.transform().setPosition({0, -0.5f, 0});
      ground.transform().setLocalScale({400, 1, 400});
      ground.addComponent<BoxCollider>();
      instantiateTemplate(s, TemplateRef{"cars/Car0"}, nullptr, {0, 0.05f, 0}, Quat::identity());
    });
    engine.loadSceneNow("BenchLot");
    car = engine.activeScene().findComponent<carpark::VehicleController2017>();
    car->canControll = true;
    car->Move(1, 0.3f, false);
    engine.runFrames(120);  // rolling, past the first shifts
  }
};

// The controller's per-frame step alone.
void BM_ControllerFrame(benchmark::State& state) {
  Drive d;
  for (auto _ : state) {
    d.car->onFrame();
    benchmark::DoNotOptimize(d.car->Revs);
  }
}
BENCHMARK(BM_ControllerFrame);

// Whole headless frames of the car driving; counters give the wheels' share of each physics
// step and the controller's share of each frame.
void BM_CarFrame(benchmark::State& state) {
  Drive d;
  PhysicsWorld& world = PhysicsWorld::of(d.engine.activeScene());
  double wheelMicros = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    const int64_t before = world.stepCount();
    d.engine.frame();
    if (world.stepCount() != before) {
      wheelMicros += world.lastWheelMicros();
      ++steps;
    }
  }
  state.counters["wheels_us_per_step"] = steps ? wheelMicros / static_cast<double>(steps) : 0;
  state.counters["speed_mph"] = d.car->currentSpeed;
}
BENCHMARK(BM_CarFrame);

}  // namespace

BENCHMARK_MAIN();
