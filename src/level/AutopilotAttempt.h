// Follows the level attempt of the active scene for a run's report: how it ended (scored,
// failed or still running), the collisions, the stars and coins the level awarded and the
// time left. The
// fourth collision removes the level controller, so the last values seen are kept and a
// controller that vanished mid-attempt reads as a failure. An engine module: it looks once a
// frame; a new controller (Next, Retry) starts a new attempt.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace carpark {

class ParkingManager;

class AutopilotAttempt : public platform::EngineModule {
 public:
  struct Summary {
    /// "passed", "failed" or "running" (also when the scene has no level at all).
    std::string result = "running";
    int collisions = 0;
    int stars = 0;
    int coinsAwarded = 0;
    /// Seconds left on the countdown, never negative.
    float timeLeft = 0;
  };

  /// Looks at the scene's controller; the engine calls it every frame.
  void observe();
  /// Looks in the draw step: the frame's steps have run and a controller removed by the
  /// fourth collision is still there, so its failure and its count are seen.
  void render(platform::Engine& /*engine*/, platform::Scene& /*scene*/) override { observe(); }
  /// The attempt has been scored or has failed.
  bool ended() const { return summary_.result != "running"; }
  const Summary& summary() const { return summary_; }

 private:
  platform::Ref<ParkingManager> manager_;
  bool seen_ = false;
  Summary summary_;
};

}  // namespace carpark
