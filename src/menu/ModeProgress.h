// Counts the night lot's completed levels for the mode menu, whose level buttons unlock
// from that count ("LevelComplate"): when the shown level's attempt is scored, the count
// becomes at least that level's number + 1. It never goes down, so replaying an early
// level keeps what was unlocked.
#pragma once

#include "level/ParkingManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class ModeProgress : public platform::Component {
 public:
  /// After the frame's routines, where the attempt is scored, so a run that stops on the
  /// frame of the score still counts it.
  void onLateFrame() override;

 private:
  /// The shown level's controller, held on to: scoring hides it, and the instance with it.
  platform::Ref<ParkingManager> watched_;
  bool recorded_ = false;
};

}  // namespace carpark
