// Loading models once their file is in memory: a 20,000-triangle body with normals and uvs
// in four primitives, each with its own material and picture (256 and 1024 pixels square),
// and every model the game ships. Geometry, materials and the picture decoding all count;
// reading the file from disk does not.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/Model.h"
#include "support/GlbWriter.h"
#include "support/PictureFiles.h"

namespace {

using testsupport::GlbWriter;

// Four spheres of 50 rings x 50 segments (5,000 triangles each, 20,000 in all), each its own
// primitive with its own vertices, material and picture of `side` pixels.
std::vector<uint8_t> car(int side) {
  GlbWriter w;
  const GlbWriter::Shape s = GlbWriter::sphere(1.0f, 50, 50);
  std::vector<nlohmann::json> prims;
  for (int k = 0; k < 4; ++k) {
    std::vector<GlbWriter::V3> p = s.p;
    for (auto& v : p) v[0] += 2.5f * float(k);
    // Side 0: no picture, to tell the geometry's share from the decoding's.
    const nlohmann::json textured =
        side ? nlohmann::json{{"pbrMetallicRoughness",
                               {{"baseColorTexture",
                                 {{"index", w.texture(testsupport::pngBytes(
                                                side, side, 0xff204080u + uint32_t(k)))}}}}}}
             : nlohmann::json::object();
    const int mat = w.material({1, 1, 1, 1}, 0.2f, 0.4f, textured);
    prims.push_back(GlbWriter::primitive(
        {{"POSITION", w.positions(p)}, {"NORMAL", w.vec3s(s.n)}, {"TEXCOORD_0", w.vec2s(s.uv)}},
        w.indices(s.i), mat));
  }
  w.roots({w.node("Body", w.mesh(prims))});
  return w.glb();
}

void loadCar(benchmark::State& state) {
  const std::vector<uint8_t> bytes = car(int(state.range(0)));
  size_t triangles = 0;
  for (auto _ : state) {
    std::string error;
    auto m = platform::loadModel(bytes.data(), bytes.size(), "models/Bench.glb", {}, error);
    if (!m) state.SkipWithError(error.c_str());
    triangles = m ? m->triangleCount() : 0;
    benchmark::DoNotOptimize(m);
  }
  state.counters["triangles"] = double(triangles);
  state.counters["fileKB"] = double(bytes.size()) / 1024.0;
}
BENCHMARK(loadCar)->Arg(0)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void loadShippedModels(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(CARPARK_ASSETS_DIR) / "models"))
    if (e.path().extension() == ".glb") {
      std::ifstream in(e.path(), std::ios::binary);
      files.push_back({e.path().string(), {std::istreambuf_iterator<char>(in), {}}});
    }
  for (auto _ : state)
    for (auto& [name, bytes] : files) {
      std::string error;
      benchmark::DoNotOptimize(
          platform::loadModel(bytes.data(), bytes.size(), name, fs::path(name).parent_path(), error));
    }
  state.counters["files"] = double(files.size());
}
BENCHMARK(loadShippedModels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
