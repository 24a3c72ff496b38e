// The test world: a headless engine with an empty live scene, a fresh data folder and a
// captured log. Build objects in code (or load a scene), then step frames or seconds.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace testsupport {

class World {
 public:
  World();
  ~World();

  platform::Engine& engine() { return *engine_; }
  platform::Scene& scene() { return engine_->activeScene(); }
  platform::LogCapture& log() { return log_; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  platform::SceneObject& create(std::string name, platform::SceneObject* parent = nullptr) {
    return scene().createObject(std::move(name), parent);
  }
  /// Runs `n` headless frames of 1/60 s.
  void frames(int n = 1) { engine_->runFrames(n); }
  /// Runs whole frames until `s` seconds have passed.
  void seconds(double s) { engine_->runSeconds(s); }

 private:
  platform::LogCapture log_;
  TempDir dir_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testsupport
