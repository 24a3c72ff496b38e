// Preference store speed: how many durable writes a second the disk allows, and how long a
// new player's first start spends writing their initial state (goal: 50 ms or less).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/storage/PreferenceStore.h"
#include "state/FirstRun.h"

namespace {

// A folder under /tmp for one benchmark, removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = "/tmp/carpark-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Each iteration is one committed, synced write; a few keys rotate so the table stays the
// size of a real save rather than one row.
void BM_SetIntDurable(benchmark::State& state) {
  ScratchDir dir;
  auto store = platform::PreferenceStore::open(dir.path());
  const std::string keys[] = {"Coins", "LevelNum", "LevelXP", "TotalPassed", "Star12"};
  int32_t value = 0;
  for (auto _ : state) {
    store->setInt(keys[value % 5], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison: the in-memory store, i.e. the cost that is not the disk.
void BM_SetIntInMemory(benchmark::State& state) {
  auto store = platform::PreferenceStore::inMemory();
  int32_t value = 0;
  for (auto _ : state) store->setInt("Coins", value++);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntInMemory)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = platform::PreferenceStore::open(dir.path());
  carpark::initialiseFirstRun(*store);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("Coins"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

// Opening a store that does not exist yet and running the first-run set-up (39 durable
// writes), as a new player's first start does.
void BM_FirstRunOnFreshStore(benchmark::State& state) {
  ScratchDir dir;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path sub = dir.path() / std::to_string(n++);
    state.ResumeTiming();
    auto store = platform::PreferenceStore::open(sub);
    carpark::initialiseFirstRun(*store);
    state.PauseTiming();
    store.reset();
    std::filesystem::remove_all(sub);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstRunOnFreshStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening an existing save (the integrity check runs every start).
void BM_OpenExistingStore(benchmark::State& state) {
  ScratchDir dir;
  carpark::initialiseFirstRun(*platform::PreferenceStore::open(dir.path()));
  for (auto _ : state) benchmark::DoNotOptimize(platform::PreferenceStore::open(dir.path()));
}
BENCHMARK(BM_OpenExistingStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
