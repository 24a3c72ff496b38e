/*
 * Sets up what the data tests stand on: a registry that ties the names used in JSON to fields and
 * operations of the test components, and a world whose engine reads scenes from a temporary assets
 * folder. The constructor makes the folders and fills the registry and asset table before it
 * installs scene data on the engine. A test then writes JSON through write or loadScene and looks
 * up the resulting objects by path with at.
 */
#include "DataFixture.h"

#include <fstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace datatest {

void registerTestComponents(platform::Registry& reg) {
  // The values leave a gap, so tests can tell a known number from an unknown one: 5 reads as
  // Mobile, while 3 is refused.
  reg.addEnum<Mode>({{"Keyboard", Mode::Keyboard}, {"Mobile", Mode::Mobile}});
  reg.nameAssetType<TestMesh>("Mesh");
  reg.nameAssetType<TestClip>("AudioClip");
  reg.add<Receiver>("Receiver")
      .field("peer", &Receiver::peer)
      .op("Ping", &Receiver::Ping)
      .op("SetFlag", &Receiver::SetFlag)
      .op("SelectLevel", &Receiver::SelectLevel)
      .op("SetVolume", &Receiver::SetVolume)
      .op("LoadLevel", &Receiver::LoadLevel)
      .op("Show", &Receiver::Show)
      .op("Blink", &Receiver::Blink);
  reg.add<Everything>("Everything")
      .field("flag", &Everything::flag)
      .field("count", &Everything::count)
      .field("speed", &Everything::speed)
      .field("precise", &Everything::precise)
      .field("label", &Everything::label)
      .field("mode", &Everything::mode)
      .field("size", &Everything::size)
      .field("offset", &Everything::offset)
      .field("turn", &Everything::turn)
      .field("tint", &Everything::tint)
      .field("numbers", &Everything::numbers)
      .field("triple", &Everything::triple)
      .field("names", &Everything::names)
      .field("bits", &Everything::bits)
      .field("points", &Everything::points)
      .field("modes", &Everything::modes)
      .field("palette", &Everything::palette)
      .field("objects", &Everything::objects)
      .field("cars", &Everything::cars)
      .field("target", &Everything::target)
      .field("receiver", &Everything::receiver)
      .field("anyComponent", &Everything::anyComponent)
      .field("prefab", &Everything::prefab)
      .field("mesh", &Everything::mesh)
      .field("clip", &Everything::clip)
      .field("onClick", &Everything::onClick);
  reg.add<Other>("Other").field("value", &Other::value).op("Ping", &Other::Ping);
}

DataTest::DataTest() : assetsDir_(dir_.path() / "assets") {
  std::filesystem::create_directories(assetsDir_ / "scenes");
  std::filesystem::create_directories(assetsDir_ / "templates");
  registerTestComponents(registry_);
  // One asset of each type, so that asking for "Box" as an AudioClip meets a name that exists, but
  // under another type.
  assetTable_.add("Box", std::make_shared<TestMesh>(TestMesh{"Box"}));
  assetTable_.add("Horn", std::make_shared<TestClip>(TestClip{"Horn"}));
  world_ = std::make_unique<testsupport::World>();
  engine().provideRef(assetTable_);
  data_ = &platform::installSceneData(engine(), registry_, assetsDir_);
}

DataTest::~DataTest() {
  // The world goes first, while the registry, asset table and folder it was set up with still
  // exist.
  world_.reset();
}

void DataTest::write(const std::string& relative, const std::string& text) {
  const auto file = assetsDir_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is written out before a
  // reader opens the file.
  std::ofstream(file, std::ios::binary) << text;
}

bool DataTest::loadScene(const std::string& name, const std::string& text) {
  write("scenes/" + name + ".json", text);
  return engine().loadSceneNow(name);
}

platform::ReadOptions DataTest::options() const {
  return data_->readOptions();
}

platform::SceneObject& DataTest::at(const std::string& path) {
  platform::SceneObject* o = scene().find(path, true);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

}  // namespace datatest
