// Scenes read from JSON files, assets/scenes/NAME.json, for the engine's scene loading.
// Reading and checking (prepare) may run on a worker thread; building objects
// (instantiate) runs on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace platform {

class SceneData;

class JsonSceneSource : public SceneSource {
 public:
  /// `data` must outlive this source.
  explicit JsonSceneSource(const SceneData& data) : data_(data) {}

  /// The scene file exists.
  bool has(const std::string& name) const override;
  /// nullptr when the file has any fault; `error` then names the file and the JSON path
  /// of the first one ("assets/scenes/X.json: /objects/2/name: expected a string").
  std::unique_ptr<PreparedScene> prepare(const std::string& name,
                                         std::string& error) const override;

 private:
  const SceneData& data_;
};

}  // namespace platform
