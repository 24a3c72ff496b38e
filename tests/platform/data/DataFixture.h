// Test components covering every field kind and operation argument, and a fixture with a
// fresh assets folder, a registry of those components and an engine reading JSON scenes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneData.h"
#include "platform/data/TemplateRef.h"
#include "support/TempDir.h"
#include "support/World.h"

namespace datatest {

enum class Mode { Keyboard = 0, Mobile = 5 };
struct TestMesh {
  std::string name;
};
struct TestClip {
  std::string name;
};

/// Records the operations called on it and where it was when it was created.
class Receiver : public platform::Component {
 public:
  std::vector<std::string> calls;
  platform::Vec3 createdAt;
  int creates = 0;
  platform::Ref<platform::SceneObject> peer;  // a field filled before onCreate
  bool peerSetAtCreate = false;

  void onCreate() override {
    ++creates;
    createdAt = transform().position();
    peerSetAtCreate = static_cast<bool>(peer);
  }
  void Ping() { calls.push_back("Ping"); }
  void SetFlag(bool b) { calls.push_back(std::string("SetFlag(") + (b ? "true" : "false") + ")"); }
  void SelectLevel(int n) { calls.push_back("SelectLevel(" + std::to_string(n) + ")"); }
  void SetVolume(float v) { calls.push_back("SetVolume(" + std::to_string(v) + ")"); }
  void LoadLevel(std::string s) { calls.push_back("LoadLevel(" + s + ")"); }
  /// A named routine: records "Blink" one game second after it starts.
  platform::Routine Blink() {
    co_await platform::WaitSeconds(1.0);
    calls.push_back("Blink");
  }
  void Show(platform::SceneObject* o) {
    calls.push_back("Show(" + (o ? o->path() : std::string("null")) + ")");
  }
};

/// One field of each kind scene data can set.
class Everything : public platform::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mode mode = Mode::Keyboard;
  platform::Vec2 size;
  platform::Vec3 offset;
  platform::Quat turn;
  platform::Color tint;
  std::vector<int> numbers;
  std::array<float, 3> triple{};
  std::vector<std::string> names;
  std::vector<bool> bits;
  std::vector<platform::Vec3> points;
  std::vector<Mode> modes;
  std::vector<platform::Color> palette;
  std::vector<platform::Ref<platform::SceneObject>> objects;
  std::vector<platform::TemplateRef> cars;
  platform::Ref<platform::SceneObject> target;
  platform::Ref<Receiver> receiver;
  platform::Ref<platform::Component> anyComponent;
  platform::TemplateRef prefab;
  std::shared_ptr<TestMesh> mesh;
  std::shared_ptr<TestClip> clip;
  platform::Bindings onClick;
};

/// A second receiver type, to tell components of different types apart.
class Other : public platform::Component {
 public:
  int value = 7;
  void Ping() { ++pings; }
  int pings = 0;
};

void registerTestComponents(platform::Registry& reg);

class DataTest : public ::testing::Test {
 protected:
  DataTest();
  ~DataTest() override;

  /// Writes `text` to <assets>/<relative> (folders made as needed).
  void write(const std::string& relative, const std::string& text);
  /// Writes assets/scenes/NAME.json and loads it into the engine at once.
  bool loadScene(const std::string& name, const std::string& text);
  platform::Scene& scene() { return world_->scene(); }
  platform::Engine& engine() { return world_->engine(); }
  platform::LogCapture& log() { return world_->log(); }
  const std::filesystem::path& assets() const { return assetsDir_; }
  platform::ReadOptions options() const;
  /// The object at "/A/B" in the active scene (inactive ones too); fails the test if absent.
  platform::SceneObject& at(const std::string& path);
  template <class T>
  T& comp(const std::string& path) {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

  platform::Registry registry_;
  platform::Assets assetTable_;
  testsupport::TempDir dir_;
  std::filesystem::path assetsDir_;
  std::unique_ptr<testsupport::World> world_;
  platform::SceneData* data_ = nullptr;
};

}  // namespace datatest
