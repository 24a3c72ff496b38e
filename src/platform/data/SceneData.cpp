#include "platform/data/SceneData.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/JsonSceneSource.h"
#include "platform/data/JsonText.h"
#include "platform/data/Registry.h"

namespace platform {

std::filesystem::path defaultAssetsDir() {
  return CARPARK_ASSETS_DIR;
}

SceneData::SceneData(const Registry& registry, std::filesystem::path assetsDir)
    : registry_(registry), assetsDir_(std::move(assetsDir)) {}

std::filesystem::path SceneData::sceneFile(std::string_view name) const {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return {};
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return {};
  return assetsDir_ / "scenes" / (std::string(name) + ".json");
}

ReadOptions SceneData::readOptions() const {
  ReadOptions o;
  o.registry = &registry_;
  o.assetsDir = assetsDir_;
  o.cache = &cache_;
  return o;
}

std::shared_ptr<const Blueprint> SceneData::templateBlueprint(std::string_view path) const {
  constexpr std::string_view kPrefix = "template:";
  if (path.substr(0, kPrefix.size()) == kPrefix) path.remove_prefix(kPrefix.size());
  {
    std::lock_guard lock(mutex_);
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  }
  std::shared_ptr<const Blueprint> bp = readTemplate(readOptions(), path);
  std::lock_guard lock(mutex_);
  return templates_.emplace(std::string(path), std::move(bp)).first->second;
}

bool loadBuildList(Engine& engine, const std::filesystem::path& assetsDir, std::string& error) {
  const auto file = assetsDir / "scenes" / "build.json";
  const std::string shown = displayPath(file, assetsDir);
  nlohmann::json doc;
  if (!readJsonFile(file, doc, error)) {
    error = shown + ": " + error;
    return false;
  }
  auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
  if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
    error = shown + ": expected { \"scenes\": [names] }";
    return false;
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < scenes->size(); ++i) {
    if (!(*scenes)[i].is_string()) {
      error = shown + ": /scenes/" + std::to_string(i) + ": expected a scene name";
      return false;
    }
    names.push_back((*scenes)[i].get<std::string>());
  }
  engine.setBuildList(std::move(names));
  return true;
}

SceneData& installSceneData(Engine& engine, Registry& registry, std::filesystem::path assetsDir) {
  registry.install(engine);
  SceneData& data = engine.provide(std::make_unique<SceneData>(registry, std::move(assetsDir)));
  engine.addSceneSource(std::make_shared<JsonSceneSource>(data));
  std::string error;
  if (!loadBuildList(engine, data.assetsDir(), error)) logError("Build list: " + error);
  return data;
}

}  // namespace platform
