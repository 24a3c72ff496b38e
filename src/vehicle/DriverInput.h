// What steers the player car in one frame, as the input component hands it over: the
// pedals and wheel sent to the car's Move, the handbrake, the drive/reverse selector, the
// horn and the camera chosen. Keyboard, on-screen controls, tilt and the autopilot all end
// up here, which makes it the one place a recorder listens and a replay speaks.
#pragma once

#include <cmath>
#include <cstdint>

namespace carpark {

struct DriverInput {
  /// Pedal and steer values are handed over in steps of 1/kSteps: 0.01 degree of the front
  /// wheels, far below what a hand or the tyres can tell apart, and a recording keeps a
  /// minute of them in a few kilobytes instead of a float per frame.
  static constexpr float kSteps = 4096;
  static float onGrid(float v);

  /// Throttle sent to Move: -1, 0 or 1 from the controls in use.
  float motor = 0;
  /// Steer sent to Move, -1 (left) .. 1 (right).
  float steer = 0;
  bool handBrake = false;
  /// The drive/reverse selector is on reverse.
  bool reversing = false;
  /// The horn is sounding.
  bool horn = false;
  /// The camera the player chose last (the camera list's index); a replay gives -1 to
  /// leave the cameras to whoever watches.
  int32_t camera = 0;

  bool operator==(const DriverInput&) const = default;
};

inline float DriverInput::onGrid(float v) {
  // NaN and infinities pass as they are; the car treats them as it always did.
  if (!std::isfinite(v) || std::fabs(v) > 1e4f) return v;
  return std::round(v * kSteps) / kSteps;
}

/// An engine service the input component tells, each frame, what it hands to the car. A
/// recorder keeps it; a replay answers instead of the player's controls.
class DriverInputTap {
 public:
  virtual ~DriverInputTap() = default;
  /// A replay is driving: the input component reads no controls of its own and takes
  /// `recorded()` instead; nothing else (the autopilot, the overlay) should steer.
  virtual bool replaying() const = 0;
  /// The input for this frame while replaying.
  virtual DriverInput recorded() = 0;
  /// The input handed to the car this frame (recorded or the player's own).
  virtual void handedOver(const DriverInput& input) = 0;
};

}  // namespace carpark
