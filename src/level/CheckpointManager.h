// The optional checkpoints of a level: shows them one at a time in route order and points
// the player car's indicators at the one shown.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace carpark {

class FlashLight;

class CheckpointManager : public platform::Component {
 public:
  /// Index of the checkpoint shown; equal to the count once all were reached.
  int currentCheckpoint = 0;
  /// The checkpoints in route order (children of this object).
  std::vector<platform::Ref<platform::SceneObject>> checkpoints;
  /// The player car's indicators, found at start (null for a car without them).
  platform::Ref<FlashLight> fLight;

  /// Shows the first checkpoint, then at the end of the frame aims the car's indicators.
  platform::Routine Start();
  /// Advances to the next checkpoint (also called by the trailer hitch).
  void NextCheckpoint();
  /// The index of `checkpoint` in the list, or -1.
  int indexOf(const platform::SceneObject& checkpoint) const;

  void onStart() override;

 private:
  void showOnly(int index);
};

}  // namespace carpark
