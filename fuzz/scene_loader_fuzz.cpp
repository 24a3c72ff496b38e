// Fuzzes the scene and template loader: parsing, template inclusion, overrides, every
// field kind, references and bindings, then building the objects of whatever loads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/RegisterComponents.h"
#include "platform/core/Binding.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/Blueprint.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneData.h"

namespace {

using namespace platform;

// The gap after A leaves B at 3 rather than 1, so a reader that confused an enumerator's value
// with its place in the name table would store a number that is no Kind.
enum class Kind { A, B = 3 };
struct Picture {};

// Receiver for bindings. Its methods take nothing, an int, a float, a string, a bool and an
// object, so a fuzzed call can need any of these argument conversions.
class Target : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  void Count(int n) { hits += n; }
  void Scale(float) {}
  void Named(std::string) {}
  void Flag(bool) {}
  void Pick(SceneObject*) {}
};

// Carries fields of many shapes in one component: scalars, vectors of numbers, fixed and growing
// lists, a list of lists, references, a template, an asset and bindings. A new field kind is
// fuzzed by adding a member here and its name in the Fixture constructor.
class AllKinds : public Component {
 public:
  bool b = false;
  int i = 0;
  float f = 0;
  double d = 0;
  std::string s;
  Kind k = Kind::A;
  Vec2 v2;
  Vec3 v3;
  Quat q;
  Color c;
  std::vector<int> ints;
  std::array<Vec3, 2> pair{};
  std::vector<bool> bits;
  std::vector<std::vector<float>> nested;
  std::vector<Ref<SceneObject>> objects;
  Ref<SceneObject> object;
  Ref<Target> target;
  Ref<Component> any;
  TemplateRef tpl;
  std::shared_ptr<Picture> picture;
  Bindings calls;
};

// Everything that outlives a single input. Members are destroyed in reverse order, so registry and
// assets, declared before engine, would go after the engine that is handed them.
struct Fixture {
  Registry registry;
  Assets assets;
  Engine engine;
  LogCapture quiet{true};
  ReadOptions options;

  // Types and assets are registered before the scene data is installed, and the read options are
  // taken last because they come from the installed SceneData.
  Fixture() {
    carpark::registerAllComponents(registry);
    registry.addEnum<Kind>({{"A", Kind::A}, {"B", Kind::B}});
    registry.add<Target>("Target")
        .op("Hit", &Target::Hit)
        .op("Count", &Target::Count)
        .op("Scale", &Target::Scale)
        .op("Named", &Target::Named)
        .op("Flag", &Target::Flag)
        .op("Pick", &Target::Pick);
    registry.add<AllKinds>("AllKinds")
        .field("b", &AllKinds::b)
        .field("i", &AllKinds::i)
        .field("f", &AllKinds::f)
        .field("d", &AllKinds::d)
        .field("s", &AllKinds::s)
        .field("k", &AllKinds::k)
        .field("v2", &AllKinds::v2)
        .field("v3", &AllKinds::v3)
        .field("q", &AllKinds::q)
        .field("c", &AllKinds::c)
        .field("ints", &AllKinds::ints)
        .field("pair", &AllKinds::pair)
        .field("bits", &AllKinds::bits)
        .field("nested", &AllKinds::nested)
        .field("objects", &AllKinds::objects)
        .field("object", &AllKinds::object)
        .field("target", &AllKinds::target)
        .field("any", &AllKinds::any)
        .field("tpl", &AllKinds::tpl)
        .field("picture", &AllKinds::picture)
        .field("calls", &AllKinds::calls);
    carpark::registerAllAssets(assets);
    assets.add("Pic", std::make_shared<Picture>());
    engine.provideRef(assets);
    // scripts/fuzz points this at a copy of assets/ with the fuzz templates added.
    const char* dir = std::getenv("CARPARK_FUZZ_ASSETS");
    // An unset or empty variable falls back to the directory fixed at build time.
    installSceneData(engine, registry, dir && *dir ? dir : CARPARK_ASSETS_DIR);
    options = engine.find<SceneData>()->readOptions();
    options.cache = nullptr;  // a cache would hide the cost of reading templates again
    options.maxObjects = 2000;
  }
};

}  // namespace

// The fixture is built on the first input and then reused without being freed, while the blueprint
// and scene are locals, so objects made from one input do not reach the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fx = new Fixture();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto bp = readText(fx->options, text, "fuzz.json");
  // CARPARK_FUZZ_VERBOSE=1 says why an input did not load (for writing seeds).
  static const bool verbose = std::getenv("CARPARK_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "%s\n", bp->ok() ? "loaded" : bp->errorSummary().c_str());
  if (bp->ok()) {
    Scene scene(fx->engine, "Fuzz", -1);
    auto roots = bp->instantiate(scene, nullptr, &fx->assets);
    // Runs the bindings the input gave to AllKinds components, with 1 as the argument, so calls
    // are carried out and not just read. Bindings held by other component types are not started
    // here.
    for (auto& c : scene.components())
      if (auto* all = dynamic_cast<AllKinds*>(c)) invokeAll(all->calls, 1);
  }
  return 0;
}
