// The engine's scene data: the registry, the assets folder, parsed files and templates
// read once and kept for cloning. An engine-wide service (engine.find<SceneData>()),
// installed with installSceneData.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Blueprint.h"

namespace platform {

class Engine;
class Registry;

/// The game's assets folder (see AssetsLocation.h).
std::filesystem::path defaultAssetsDir();

/// A scene name is a plain file name: not empty, no '/', '\\', ':' or control characters,
/// not "." or "..", at most 200 bytes.
bool isSceneName(std::string_view name);

class SceneData {
 public:
  /// `registry` must outlive this.
  SceneData(const Registry& registry, std::filesystem::path assetsDir);

  const Registry& registry() const { return registry_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  /// <assetsDir>/scenes/<name>.json; empty for a name that is not a plain file name.
  std::filesystem::path sceneFile(std::string_view name) const;
  /// Options for reading files of this folder (sharing this service's cache).
  ReadOptions readOptions() const;
  /// The template ("cars/Car0" or "template:cars/Car0"), read and checked on first use
  /// and kept; a template with errors is kept too (its blueprint is not ok()). Safe from
  /// any thread.
  std::shared_ptr<const Blueprint> templateBlueprint(std::string_view path) const;

 private:
  const Registry& registry_;
  std::filesystem::path assetsDir_;
  mutable DocumentCache cache_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::shared_ptr<const Blueprint>, std::less<>> templates_;
};

/// Reads a build list file, { "scenes": ["Consent", "Menu", ...] } or just the array of
/// names. False when it cannot be read or is malformed; `faults` then holds each problem
/// as (JSON path, message), and `names` the names that were readable.
bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::vector<std::pair<std::string, std::string>>& faults);

/// Reads <assetsDir>/scenes/build.json (see readBuildList) and sets the engine's build
/// list. False with `error` (the list unchanged) when it is missing or
/// malformed.
bool loadBuildList(Engine& engine, const std::filesystem::path& assetsDir, std::string& error);

/// Sets an engine up for JSON scenes: installs the registry (operations by name), the
/// SceneData service, a JsonSceneSource and the build list (a bad build list is logged).
/// `registry` must outlive the engine.
SceneData& installSceneData(Engine& engine, Registry& registry,
                            std::filesystem::path assetsDir = defaultAssetsDir());

}  // namespace platform
