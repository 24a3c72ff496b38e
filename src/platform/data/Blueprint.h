// A scene or template file read, expanded (templates included, overrides applied) and
// checked against the registry, with every reference resolved: ready to build scene
// objects, any number of times. Reading touches no scene, so it may run on any thread.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/data/Diagnostic.h"

namespace platform {

class Assets;
class Registry;
class Scene;
class SceneObject;

/// Parsed files by path, kept so a template included many times is read once. Safe to
/// share between threads. A failed read is kept too (with its message).
class DocumentCache {
 public:
  /// The parsed file, or nullptr with `error` set.
  std::shared_ptr<const nlohmann::json> load(const std::filesystem::path& file, std::string& error);

 private:
  struct Entry {
    std::shared_ptr<const nlohmann::json> doc;
    std::string error;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Entry> entries_;
};

/// Where and how to read. The registry and cache must outlive the reading call; the
/// registry must also outlive the Blueprint.
struct ReadOptions {
  const Registry* registry = nullptr;
  /// The assets folder: templates are read from <assetsDir>/templates/<path>.json.
  std::filesystem::path assetsDir;
  /// Optional; without one every template is read from disk each time.
  DocumentCache* cache = nullptr;
  /// Check asset names against registry->assets() (only where looking assets up is safe:
  /// the main thread or tools).
  bool checkAssets = false;
  /// Most objects one file may expand to (templates included).
  size_t maxObjects = 100000;
  /// Most templates nested inside each other.
  int maxTemplateDepth = 16;
  /// Most diagnostics kept; later ones are counted, not stored.
  size_t maxDiagnostics = 500;
};

class Blueprint {
 public:
  Blueprint();
  ~Blueprint();
  Blueprint(const Blueprint&) = delete;
  Blueprint& operator=(const Blueprint&) = delete;

  /// No errors were found (a blueprint with errors must not be instantiated).
  bool ok() const;
  const std::vector<Diagnostic>& diagnostics() const;
  /// Faults found beyond ReadOptions::maxDiagnostics (counted, not kept).
  size_t uncountedDiagnostics() const;
  /// "FILE: PATH: message", with " (and N more errors)" when there were more; empty if ok.
  std::string errorSummary() const;
  /// Objects the file expands to.
  size_t objectCount() const;

  /// Where the roots of a clone go, in world space (their scale stays the file's).
  struct Placement {
    Vec3 position;
    Quat rotation;
  };

  /// Builds the objects: the roots become children of `parent` (nullptr: scene roots),
  /// placed at `placement` when given, else at their local pose from the file.
  /// References outside the file (from a template) are looked up in `scene` now; asset
  /// names in `assets`. Problems found here are logged with file and path. In a live
  /// scene the objects are created (onCreate) once every field is set and they are
  /// placed. Main thread only.
  std::vector<SceneObject*> instantiate(Scene& scene, SceneObject* parent, const Assets* assets,
                                        const Placement* placement = nullptr) const;

  struct Impl;

 private:
  friend struct BlueprintReader;
  std::unique_ptr<Impl> impl_;
};

/// A scene file: { "objects": [ ... ] }. References resolve inside the scene only.
std::unique_ptr<Blueprint> readSceneFile(const ReadOptions& options,
                                         const std::filesystem::path& file);
/// The template at <assetsDir>/templates/<path>.json ("cars/Car0"). References that leave
/// the template are looked up in the scene it is instantiated into.
std::unique_ptr<Blueprint> readTemplate(const ReadOptions& options, std::string_view path);
/// A template file by its file path (for checking a folder of files).
std::unique_ptr<Blueprint> readTemplateFile(const ReadOptions& options,
                                            const std::filesystem::path& file);
/// Scene or template text from memory (a scene when it has "objects"); `name` stands for
/// the file in messages. For tools and the fuzzer.
std::unique_ptr<Blueprint> readText(const ReadOptions& options, std::string_view text,
                                    std::string name);

/// How a file is named in messages: "assets/scenes/X.json" for files in the assets
/// folder, else the path as given.
std::string displayPath(const std::filesystem::path& file, const std::filesystem::path& assetsDir);

}  // namespace platform
