// `carpark --walk`: once the scene has a main camera, a walker (a character capsule with
// FPSWalkerEnhanced, turned left and right by SmoothMouseLook, with an eye camera tilted
// by a second one) takes its place and its tag, so any scene can be walked through. The
// scene's own camera is switched off; without one the walker starts at the origin.
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace carpark {

class WalkerSpawner : public platform::Component {
 public:
  /// Frames to wait for a main camera (cars and their cameras appear at start).
  int waitFrames = 5;
  /// Called once the walker stands in the scene, to hand it what it must have alone (the
  /// game stops the car's controls and the level's clock).
  std::function<void(platform::Scene&)> onSpawn;

  void onLateFrame() override;
  /// The walker's body, once made (null before).
  platform::SceneObject* walker() const { return walker_; }

  /// Adds a spawner to `scene`.
  static WalkerSpawner& addTo(platform::Scene& scene);

 private:
  void Spawn();
  platform::SceneObject* walker_ = nullptr;
  int frames_ = 0;
};

}  // namespace carpark
