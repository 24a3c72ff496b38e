// The end-of-run summary that `carpark --report` prints: frames, game time, the scene, the
// player car, the run's log lines, the stored keys and, in a level, how the attempt went.
// Only values a run's inputs decide (no wall-clock time), so two runs with the same input
// print the same text.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
class LogCapture;
}  // namespace platform

namespace carpark {

class AutopilotAttempt;

class RunReport {
 public:
  /// Starts following the level attempts of `engine`, which owns the watcher; the report
  /// must not outlive the engine.
  explicit RunReport(platform::Engine& engine);

  /// The level attempt has been scored or has failed.
  bool attemptEnded() const;

  /// The summary as it stands. `withAttempt` adds the "attempt" entry (result, collisions,
  /// stars, coins awarded, time left, and "trailer" in a trailer level); an attempt that
  /// has ended is always added.
  nlohmann::json build(const platform::LogCapture& log, bool withAttempt) const;

 private:
  platform::Engine& engine_;
  AutopilotAttempt& attempt_;
};

}  // namespace carpark
