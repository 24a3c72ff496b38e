/*
 * Connects an engine to JSON scenes on disk: it maps scene names to files, keeps each template
 * once read, and loads the list of scenes in the build. installSceneData ties these together,
 * handing the engine a SceneData that the scene source then uses. Build lists are parsed by
 * readBuildList, which collects faults for its caller, while loadBuildList reduces them to one
 * message.
 */
#include "platform/data/SceneData.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetsLocation.h"
#include "platform/data/JsonSceneSource.h"
#include "platform/data/JsonText.h"
#include "platform/data/Registry.h"

namespace platform {

std::filesystem::path defaultAssetsDir() {
  return assetsDir();
}

SceneData::SceneData(const Registry& registry, std::filesystem::path assetsDir)
    : registry_(registry), assetsDir_(std::move(assetsDir)) {}

bool isSceneName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  // Without the unsigned cast, bytes of non-ASCII UTF-8 letters would be negative where char is
  // signed and be refused as control characters.
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::filesystem::path SceneData::sceneFile(std::string_view name) const {
  if (!isSceneName(name)) return {};
  return assetsDir_ / "scenes" / (std::string(name) + ".json");
}

// The options point at this object's registry and cache, so they must not outlive it.
ReadOptions SceneData::readOptions() const {
  ReadOptions o;
  o.registry = &registry_;
  o.assetsDir = assetsDir_;
  o.cache = &cache_;
  return o;
}

std::shared_ptr<const Blueprint> SceneData::templateBlueprint(std::string_view path) const {
  constexpr std::string_view kPrefix = "template:";
  // Dropping the prefix gives both spellings of a template the same map key.
  if (path.substr(0, kPrefix.size()) == kPrefix) path.remove_prefix(kPrefix.size());
  {
    std::lock_guard lock(mutex_);
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  }
  std::shared_ptr<const Blueprint> bp = readTemplate(readOptions(), path);
  // The file is read without the lock, so two threads may read the same template at once. emplace
  // keeps the first result and both callers get that one.
  std::lock_guard lock(mutex_);
  return templates_.emplace(std::string(path), std::move(bp)).first->second;
}

bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::vector<std::pair<std::string, std::string>>& faults) {
  names.clear();
  nlohmann::json doc;
  std::string error;
  if (!readJsonFile(file, doc, error)) {
    faults.emplace_back("", error);
    return false;
  }
  const nlohmann::json* list = &doc;
  std::string at;
  if (doc.is_object()) {
    auto scenes = doc.find("scenes");
    if (scenes == doc.end()) {
      faults.emplace_back("", "expected { \"scenes\": [names] } or [names]");
      return false;
    }
    for (auto& [key, v] : doc.items())
      if (key != "scenes" && key != "//") faults.emplace_back(pointerStep(key), "unknown key");
    list = &*scenes;
    at = "/scenes";
  }
  if (!list->is_array()) {
    faults.emplace_back(at, "expected an array of scene names");
    return false;
  }
  // Counted after any unknown-key faults, so an unknown key is reported but does not by itself
  // make the result false; a bad entry does.
  const size_t before = faults.size();
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& n = (*list)[i];
    if (!n.is_string() || n.get_ref<const std::string&>().empty())
      faults.emplace_back(at + pointerStep(i), "expected a scene name");
    else
      names.push_back(n.get<std::string>());
  }
  return faults.size() == before;
}

bool loadBuildList(Engine& engine, const std::filesystem::path& assetsDir, std::string& error) {
  const auto file = assetsDir / "scenes" / "build.json";
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> faults;
  if (!readBuildList(file, names, faults)) {
    // Each false return of readBuildList adds a fault, so front() exists. An empty path means the
    // fault concerns the whole file and is left out of the message.
    const auto& [path, message] = faults.front();
    error = displayPath(file, assetsDir) + ": " + (path.empty() ? "" : path + ": ") + message;
    return false;
  }
  engine.setBuildList(std::move(names));
  return true;
}

SceneData& installSceneData(Engine& engine, Registry& registry, std::filesystem::path assetsDir) {
  registry.install(engine);
  SceneData& data = engine.provide(std::make_unique<SceneData>(registry, std::move(assetsDir)));
  engine.addSceneSource(std::make_shared<JsonSceneSource>(data));
  std::string error;
  // assetsDir was moved from above, so the folder is taken from data. A failure here is only
  // logged, and the scene source stays installed.
  if (!loadBuildList(engine, data.assetsDir(), error)) logError("Build list: " + error);
  return data;
}

}  // namespace platform
