// Models from glTF files: the node tree, the sub-meshes with their materials and every vertex
// stream come through into our frame; hostile files are refused with one line; scene data
// names a model and binds its parts by path.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/data/AssetsLocation.h"
#include "platform/data/Blueprint.h"
#include "platform/data/Registry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SunShafts.h"
#include "support/GlbWriter.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "support/World.h"

using namespace platform;
using nlohmann::json;
using testsupport::GlbWriter;

namespace {

// A car-like tree: Car > Body (one mesh of two primitives, a textured one with every stream
// and a bare one) > WheelFL, at x = 1 in the file's frame.
GlbWriter carFile() {
  // Returned as a writer, not as bytes, so that a test can edit the JSON in doc before glb() packs
  // it. The edits address entries by number, so the order of the calls below matters: the
  // positions are accessor 0 and the paint's picture is image 0.
  GlbWriter w;
  const int pos = w.positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const int nrm = w.vec3s({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  // The last v is 0.25 so that the flip shows: it must load as 1 - 0.25 = 0.75, whereas 0 or 1
  // could also come from a mix-up of vertices.
  const int uv = w.vec2s({{0, 0}, {1, 0}, {0, 0.25f}});
  const int uv2 = w.vec2s({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
  const int col = w.vec4s({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  const int idx = w.indices({0, 1, 2});
  const int bare = w.positions({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}});
  const int tex = w.texture(testsupport::pngBytes(4, 4, 0xff0000ffu));
  const int paint = w.material({1, 1, 1, 1}, 0.0f, 0.3f,
                               {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", tex}}}}}});
  const int chrome = w.material({0.9f, 0.9f, 0.9f, 1}, 1.0f, 0.05f, {{"doubleSided", true}});
  // The second primitive has positions only and -1 for its indices, so the loader must number its
  // vertices itself and make up its normals, colours and tangents.
  const int mesh = w.mesh({GlbWriter::primitive({{"POSITION", pos},
                                                 {"NORMAL", nrm},
                                                 {"TEXCOORD_0", uv},
                                                 {"TEXCOORD_1", uv2},
                                                 {"COLOR_0", col}},
                                                idx, paint),
                           GlbWriter::primitive({{"POSITION", bare}}, -1, chrome)},
                          "BodyMesh");
  // A node lists its children by number, so children are added first: the wheel is node 0, the
  // body 1 and the car 2. The hostile cases below rely on these numbers.
  const int wheel = w.node("WheelFL", -1, {}, {1, 0, 0});
  const int body = w.node("Body", mesh, {wheel});
  const int car = w.node("Car", -1, {body});
  w.roots({car});
  return w;
}

// The fixed name is the one messages and logs carry, and base is the folder that file names inside
// the model are looked up in.
std::shared_ptr<ModelData> load(const std::vector<uint8_t>& bytes, std::string& error,
                                 const std::filesystem::path& base = {}) {
  return loadModel(bytes.data(), bytes.size(), "models/Test.glb", base, error);
}

// Left at its raw length, twice the triangle's area, because the caller uses only the sign of its
// dot product with a normal.
Vec3 faceNormal(const Mesh& m, size_t tri) {
  const Vec3 a = m.vertices[m.indices[3 * tri]], b = m.vertices[m.indices[3 * tri + 1]],
             c = m.vertices[m.indices[3 * tri + 2]];
  return Vec3::cross(b - a, c - a);
}

}  // namespace

TEST(Model, KeepsTheTreeTheSubMeshesAndEveryVertexStream) {
  std::string error;
  auto model = load(carFile().glb(), error);
  ASSERT_TRUE(model) << error;

  ASSERT_EQ(model->roots.size(), 1u);
  const ModelNode& car = model->nodes[size_t(model->roots[0])];
  EXPECT_EQ(car.name, "Car");
  ASSERT_EQ(car.children.size(), 1u);
  const ModelNode& body = model->nodes[size_t(car.children[0])];
  EXPECT_EQ(body.name, "Body");
  ASSERT_EQ(body.children.size(), 1u);
  const ModelNode& wheel = model->nodes[size_t(body.children[0])];
  EXPECT_EQ(wheel.name, "WheelFL");
  EXPECT_EQ(wheel.position, Vec3(-1, 0, 0)) << "the file's x is mirrored into our frame";

  // A node holds its mesh by number, and the same number finds the mesh's material list in
  // meshMaterials. The entries there are numbers in turn, one for each sub-mesh, into materials.
  ASSERT_EQ(body.mesh, 0);
  const Mesh& mesh = *model->meshes[0];
  EXPECT_EQ(mesh.validate(), "");
  ASSERT_EQ(mesh.subMeshCount(), 2);
  // Both primitives share one index list: the first takes entries 0 to 2, so the second starts at
  // 3.
  EXPECT_EQ(mesh.subMesh(1).firstIndex, 3u);
  ASSERT_EQ(model->meshMaterials[0].size(), 2u);
  const Material& paint = *model->materials[size_t(model->meshMaterials[0][0])];
  const Material& chrome = *model->materials[size_t(model->meshMaterials[0][1])];
  EXPECT_EQ(paint.shaderName(), "Physical");
  EXPECT_FALSE(paint.getTexture("_MainTex").empty());
  EXPECT_FLOAT_EQ(paint.getFloat("_Roughness"), 0.3f);
  EXPECT_EQ(chrome.shaderName(), "Physical/DoubleSided");
  EXPECT_FLOAT_EQ(chrome.getFloat("_Metallic"), 1.0f);

  // The vertices are joined too: 0 to 2 are the textured primitive's and 3 to 5 the bare one's.
  // Streams the bare one lacks must be filled in to keep every array in step, which is why colour
  // 4 is checked below.
  ASSERT_EQ(mesh.vertices.size(), 6u);
  EXPECT_EQ(mesh.vertices[1], Vec3(-1, 0, 0));
  EXPECT_EQ(mesh.normals[0], Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(mesh.uvs[2].y, 0.75f) << "v counts from the picture's bottom here";
  EXPECT_FLOAT_EQ(mesh.uvs2[0].x, 0.5f);
  EXPECT_EQ(mesh.colors[1], Color(0, 1, 0, 1));
  EXPECT_EQ(mesh.colors[4], Color::white()) << "a primitive without colours draws white";
  ASSERT_EQ(mesh.tangents.size(), 6u) << "tangents are made when the file has none";
  EXPECT_NEAR(mesh.tangents[0][0], -1.0f, 1e-5f) << "along +u, which runs toward -x here";
  // Both triangles face where their normals point (the bare one's normals were made).
  for (size_t t = 0; t < 2; ++t) {
    // Mirroring x turns a triangle over. In the file's order the edges become (-1, 0, 0) and (0,
    // 1, 0), whose cross product points to -z, so the loader must also reverse the winding to face
    // +z again.
    const Vec3 n = mesh.normals[mesh.indices[3 * t]];
    EXPECT_GT(Vec3::dot(faceNormal(mesh, t), n), 0.0f) << "triangle " << t;
    EXPECT_NEAR(n.z, 1.0f, 1e-5f) << "triangle " << t;
  }
}

TEST(Model, RefusesHostileFilesWithOneLine) {
  // The folder stays empty, so a file name inside a model finds nothing there.
  testsupport::TempDir dir;
  // The bytes come from a function so that each pass builds its file afresh. The last field is a
  // piece of text the error must contain; an empty one accepts any message.
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> file;
    const char* says;
  };
  // The edit is captured by value because the returned function runs later, when this call's
  // argument is gone. It changes the writer before packing, so data it adds lands in the file as
  // well.
  auto edited = [](std::function<void(GlbWriter&)> edit) {
    return [edit] {
      GlbWriter w = carFile();
      edit(w);
      return w.glb();
    };
  };
  // Each case spoils one thing in a file that otherwise loads. The numbers are picked to slip past
  // careless arithmetic: 4294967299 is 2^32 + 3, which cut to 32 bits is 3, the accessor's true
  // count, so only a check on the full value refuses it.
  const Case cases[] = {
      {"truncated",
       [] {
         auto b = carFile().glb();
         b.resize(b.size() / 2);
         return b;
       },
       "truncated"},
      {"too short for a header", [] { return std::vector<uint8_t>{'g', 'l', 'T', 'F', 2}; },
       "shorter"},
      {"not glTF at all", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}; }, "JSON"},
      {"an accessor past its buffer view",
       edited([](GlbWriter& w) { w.doc["accessors"][0]["count"] = 1000; }), "past"},
      {"a count near 2^31",
       edited([](GlbWriter& w) { w.doc["accessors"][0]["count"] = 2147483600; }),
       "too many elements"},
      {"a count past 2^32",
       edited([](GlbWriter& w) { w.doc["accessors"][0]["count"] = 4294967299.0; }), "range"},
      {"a buffer view past its buffer",
       edited([](GlbWriter& w) { w.doc["bufferViews"][0]["byteLength"] = 1 << 20; }), "buffer"},
      {"an index past its vertices",
       edited([](GlbWriter& w) {
         // A new index list replaces the textured primitive's own. It still has three entries, so
         // its length is fine and only the value 99 is wrong.
         const int idx = w.indices({0, 1, 99});
         w.doc["meshes"][0]["primitives"][0]["indices"] = idx;
       }),
       "past its 3 vertices"},
      {"a missing picture",
       edited([](GlbWriter& w) { w.doc["images"][0] = {{"uri", "missing.png"}}; }), "missing"},
      {"an oversize picture",
       edited([](GlbWriter& w) {
         // Added as a new view that image 0 is pointed at, which leaves the other views and their
         // offsets as they were.
         auto png = testsupport::pngHeaderClaiming(8000, 8000);
         w.doc["images"][0]["bufferView"] = w.view(png.data(), png.size());
       }),
       "picture 0"},
      {"a picture that is not one",
       edited([](GlbWriter& w) {
         const char junk[] = "not a picture at all";
         w.doc["images"][0]["bufferView"] = w.view(junk, sizeof junk);
       }),
       "picture 0"},
      {"a node that is its own grandparent",
       edited([](GlbWriter& w) { w.doc["nodes"][0]["children"] = {2}; }), "parent"},
      {"a mesh that does not exist", edited([](GlbWriter& w) { w.doc["nodes"][1]["mesh"] = 7; }),
       "mesh"},
      {"a buffer outside the model's folder",
       edited([](GlbWriter& w) { w.doc["buffers"].push_back({{"uri", "../../etc/passwd"},
                                                             {"byteLength", 16}}); }),
       ""},
      {"nesting too deep",
       edited([](GlbWriter& w) {
         // 200 arrays, one inside the other, in a field the model itself has no need of: the depth
         // alone must get the file refused.
         json deep = 1;
         for (int i = 0; i < 200; ++i) deep = json::array({deep});
         w.doc["extras"] = deep;
       }),
       "deeply"},
  };
  // The same refusals whether pictures are decoded at once or kept encoded until drawn.
  for (bool later : {false, true}) {
    // The switch holds for the whole process, so it is set for each pass and put back after the
    // loop, or later tests would load their pictures differently.
    decodeModelPicturesWhenRead(later);
    for (const Case& c : cases) {
      std::string error;
      auto model = load(c.file(), error, dir.path());
      EXPECT_FALSE(model) << c.what << (later ? " (kept encoded)" : "");
      EXPECT_FALSE(error.empty()) << c.what;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
      // Searching for an empty string succeeds at position 0, so the case that names no text is
      // held only to the checks above.
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
  }
  decodeModelPicturesWhenRead(false);
}

// Loads the same car with pictures decoded at once and with pictures kept encoded, then compares
// the pixels; a third copy has a damaged picture.
TEST(Model, PicturesKeptEncodedDecodeWhenFirstReadOrDrawClear) {
  std::string error;
  auto eager = load(carFile().glb(), error);
  ASSERT_TRUE(eager) << error;
  decodeModelPicturesWhenRead(true);
  auto later = load(carFile().glb(), error);
  // A picture whose header is whole but whose data is cut short loads, then draws clear.
  GlbWriter cut = carFile();
  auto png = testsupport::pngBytes(4, 4, 0xff0000ffu);
  // A PNG closes with a 12-byte end chunk, so dropping 20 bytes also cuts into the chunk before
  // it, while the size at the front stays readable.
  png.resize(png.size() - 20);
  cut.doc["images"][0]["bufferView"] = cut.view(png.data(), png.size());
  auto damaged = load(cut.glb(), error);
  // Switched back before the assertions, since a failing ASSERT leaves the test at once and would
  // skip a reset placed further down.
  decodeModelPicturesWhenRead(false);
  ASSERT_TRUE(later) << error;
  ASSERT_TRUE(damaged) << error;

  const Texture& picture = *later->pictures.at(0);
  // Must come before the call to pixels(), which is what sets off the decoding. The size is
  // already known by then, as it is read from the picture's header.
  EXPECT_FALSE(picture.ready()) << "nothing decoded before the pixels are read";
  EXPECT_EQ(picture.width(), 4);
  EXPECT_EQ(picture.height(), 4);
  EXPECT_EQ(picture.pixels(), eager->pictures.at(0)->pixels());
  platform::LogCapture log;
  // The result keeps the size the header gave: 4 by 4 pixels of 4 bytes, 64 zeros. The capture has
  // to be in place before this call, because the failure is logged during the read and not at load
  // time.
  EXPECT_EQ(damaged->pictures.at(0)->pixels(), std::vector<uint8_t>(4 * 4 * 4, 0));
  EXPECT_EQ(log.count("models/Test.glb#picture:0"), 1);
}

TEST(Model, SceneDataNamesAModelAndBindsItsPartsByPath) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.path() / "models" / "Test.glb", carFile().glb());
  // The assets folder is a process-wide setting, so the old one is remembered here and put back at
  // the end.
  const std::filesystem::path before = assetsDir();
  setAssetsDir(dir.path());
  Registry registry;
  registerRenderComponents(registry);
  ReadOptions options;
  // The options only point at the registry, so it must be filled before the read and outlive it.
  options.registry = &registry;
  options.assetsDir = dir.path();

  // Car appears twice in the path: first the scene object that names the model, then the file's
  // own root node, which hangs beneath it.
  auto good = readText(options, R"({"objects": [
      {"name": "Car", "model": "models/Test.glb"},
      {"name": "Sun", "components": [{"type": "SunShafts", "sunTransform": "@/Car/Car/Body/WheelFL"}]}
    ]})", "Good");
  ASSERT_TRUE(good->ok()) << good->errorSummary();

  testsupport::World world;
  Assets assets;
  installRenderAssets(assets);
  good->instantiate(world.scene(), nullptr, &assets);
  SceneObject* wheel = world.scene().find("/Car/Car/Body/WheelFL");
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->parent()->name(), "Body");
  auto* body = wheel->parent()->getComponent<MeshRenderer>();
  ASSERT_TRUE(body);
  ASSERT_TRUE(body->mesh);
  EXPECT_EQ(body->mesh->subMeshCount(), 2);
  // The renderer's materials follow the order of the sub-meshes, so entry 1 is the double-sided
  // chrome of the bare primitive.
  ASSERT_EQ(body->materials.size(), 2u);
  EXPECT_EQ(body->materials[1]->shaderName(), "Physical/DoubleSided");
  // Compared by address: the path in the data must bind to the very object in the scene, not to a
  // copy.
  EXPECT_EQ(world.scene().find("/Sun")->getComponent<SunShafts>()->sunTransform.get(), wheel);

  // What --check reports: a missing file, an unreadable one and a part the file lacks.
  testsupport::writeFile(dir.path() / "models" / "Broken.glb", {'g', 'l', 'T', 'F', 2, 0, 0, 0});
  // Broken.glb holds 8 bytes, short of the 12 a GLB header takes. Test.glb under C is sound, so
  // there only the last step of the path, Spoiler, can fail. One read must report all three
  // problems, not stop at the first.
  auto bad = readText(options, R"({"objects": [
      {"name": "A", "model": "models/Missing.glb"},
      {"name": "B", "model": "models/Broken.glb"},
      {"name": "C", "model": "models/Test.glb"},
      {"name": "Sun", "components": [{"type": "SunShafts", "sunTransform": "@/C/Car/Body/Spoiler"}]}
    ]})", "Bad");
  EXPECT_FALSE(bad->ok());
  std::string summary;
  for (const Diagnostic& d : bad->diagnostics()) summary += d.text() + "\n";
  EXPECT_NE(summary.find("models/Missing.glb"), std::string::npos) << summary;
  EXPECT_NE(summary.find("file not found"), std::string::npos) << summary;
  EXPECT_NE(summary.find("models/Broken.glb"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Spoiler"), std::string::npos) << summary;
  setAssetsDir(before);
}

TEST(Model, EveryModelTheGameShipsLoads) {
  const std::filesystem::path root = std::filesystem::path(CARPARK_SOURCE_DIR) / "assets";
  int count = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "models")) {
    const auto ext = e.path().extension();
    // Models may have buffers and pictures lying beside them; those are not loaded on their own.
    if (ext != ".glb" && ext != ".gltf") continue;
    std::string error;
    // The name is given relative to the assets folder, as scene data writes it, for instance
    // models/Test.glb.
    auto model = loadModelFile(e.path(), e.path().lexically_relative(root).string(), error);
    EXPECT_TRUE(model) << e.path() << ": " << error;
    if (model) {
      EXPECT_FALSE(model->roots.empty()) << e.path();
    }
    // Files that fail to load are counted too, so the recorded number is of models found, not of
    // models loaded.
    ++count;
  }
  RecordProperty("models", count);
}
