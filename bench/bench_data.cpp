// The cost of scene data: reading and checking a scene file, building its objects, and
// cloning a template at run time (a car at its start marker, a skid mark per slide).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/Blueprint.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneData.h"

using namespace platform;

namespace {

class Part : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 offset;
  std::vector<float> curve;
  Ref<SceneObject> next;
  Ref<Part> peer;
};

void registerPart(Registry& reg) {
  reg.add<Part>("Part")
      .field("count", &Part::count)
      .field("speed", &Part::speed)
      .field("label", &Part::label)
      .field("offset", &Part::offset)
      .field("curve", &Part::curve)
      .field("next", &Part::next)
      .field("peer", &Part::peer);
}

// `n` root objects with one child each; every object has a Part pointing at its neighbour.
std::string sceneText(int n) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) {
    const std::string name = "O" + std::to_string(i);
    const std::string next = "@/O" + std::to_string((i + 1) % n);
    s += (i ? "," : "") + std::string(R"({"name": ")") + name +
         R"(", "position": [1, 2, 3], "components": [{"type": "Part", "count": 3, "speed": 1.5,
         "label": "x", "offset": [0, 1, 0], "curve": [0, 0.5, 1], "next": ")" +
         next + R"(", "peer": ")" + next + R"(#Part"}], "children": [{"name": "C",
         "components": [{"type": "Part", "next": "@..", "peer": "@..#Part"}]}]})";
  }
  return s + "]}";
}

struct Fixture {
  std::filesystem::path dir;
  Registry registry;
  Engine engine;
  Fixture() {
    char tmpl[] = "/tmp/carpark-bench-data-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir / "templates" / "fx");
    // A car-sized template: a root and 20 parts that point at the root and each other.
    std::string t = R"({"name": "Car", "components": [{"type": "Part"}], "children": [)";
    for (int i = 0; i < 20; ++i)
      t += (i ? "," : "") + std::string(R"({"name": "P)") + std::to_string(i) +
           R"(", "components": [{"type": "Part", "next": "@..", "peer": "@/Car#Part"}]})";
    std::ofstream(dir / "templates" / "fx" / "Car.json") << t << "]}";
    registerPart(registry);
    installSceneData(engine, registry, dir);
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

void BM_ReadScene(benchmark::State& state) {
  Fixture fx;
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  const ReadOptions o = fx.engine.find<SceneData>()->readOptions();
  for (auto _ : state) {
    auto bp = readText(o, text, "bench.json");
    if (!bp->ok()) state.SkipWithError(bp->errorSummary().c_str());
    benchmark::DoNotOptimize(bp);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BuildScene(benchmark::State& state) {
  Fixture fx;
  const ReadOptions o = fx.engine.find<SceneData>()->readOptions();
  auto bp = readText(o, sceneText(static_cast<int>(state.range(0))), "bench.json");
  for (auto _ : state) {
    Scene scene(fx.engine, "Bench", -1);
    benchmark::DoNotOptimize(bp->instantiate(scene, nullptr, nullptr));
    scene.activate();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_BuildScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One clone of the 21-object template into a live scene, destroyed again every 100 clones.
void BM_CloneTemplate(benchmark::State& state) {
  Fixture fx;
  Scene& scene = fx.engine.activeScene();
  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        instantiateTemplate(scene, TemplateRef{"fx/Car"}, nullptr, Vec3(1, 0, 2), Quat()));
    if (++made % 100 == 0) {
      state.PauseTiming();
      scene.unloadAll();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CloneTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
