/*
 * Splits scene loading into two steps. prepare reads and checks the file without needing a scene,
 * and PreparedJsonScene carries the resulting blueprint to instantiate, which builds its objects
 * as scene roots.
 */
#include "platform/data/JsonSceneSource.h"

#include <system_error>

#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneData.h"

namespace platform {

namespace {

class PreparedJsonScene : public PreparedScene {
 public:
  // Takes sole ownership of the blueprint, which prepare has already found free of faults.
  explicit PreparedJsonScene(std::unique_ptr<Blueprint> blueprint)
      : blueprint_(std::move(blueprint)) {}
  void instantiate(Scene& scene) override {
    // Assets are looked up here, since prepare has no engine to ask.
    blueprint_->instantiate(scene, nullptr, scene.engine().find<Assets>());
  }

 private:
  std::unique_ptr<Blueprint> blueprint_;
};

}  // namespace

bool JsonSceneSource::has(const std::string& name) const {
  const auto file = data_.sceneFile(name);
  std::error_code ec;
  // With an error code, a failed file query counts as "no such scene" instead of throwing.
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::unique_ptr<PreparedScene> JsonSceneSource::prepare(const std::string& name,
                                                        std::string& error) const {
  const auto file = data_.sceneFile(name);
  if (file.empty()) {
    error = "bad scene name '" + name + "'";
    return nullptr;
  }
  auto blueprint = readSceneFile(data_.readOptions(), file);
  if (!blueprint->ok()) {
    error = blueprint->errorSummary();
    return nullptr;
  }
  return std::make_unique<PreparedJsonScene>(std::move(blueprint));
}

}  // namespace platform
