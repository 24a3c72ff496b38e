// A guide marker on a level's route: shown while it is the current one of its
// CheckpointManager; the car driving into it advances the sequence and hides it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace carpark {

class CheckpointManager;

class Checkpoint : public platform::Component {
 public:
  /// Pulse settings: larger and smaller size, period (s) and speed.
  float maxSize = 4;
  float minSize = 1.4f;
  float delayTime = 0.3f;
  float speed = 7;
  /// Current pulse target size and phase.
  float sizeTemp = 0;
  bool state = false;
  /// The marker's own node, taken at start.
  platform::Ref<platform::SceneObject> trans;
  /// The manager on this object or its nearest ancestor.
  platform::Ref<CheckpointManager> man;

  /// Flips the pulse phase every delayTime seconds of game time, for good. The marker keeps
  /// its scene size: nothing applies sizeTemp.
  platform::Routine Pulse();

  void onCreate() override;
  void onStart() override;
  void onEnter(platform::Collider& other) override;
};

}  // namespace carpark
