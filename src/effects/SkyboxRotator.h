// Turns the scene's sky: while on, its "_Rotation" is the game time times
// `RotationPerSecond` degrees (an angle from the clock, not a step per frame).
// ToggleSkyboxRotation (bound to a button) switches it.
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class SkyboxRotator : public platform::Component {
 public:
  float RotationPerSecond = 1.0f;
  bool _rotate = false;

  void onFrame() override;
  void ToggleSkyboxRotation();
};

}  // namespace carpark
