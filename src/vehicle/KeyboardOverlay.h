// Lets a desktop keyboard work the on-screen driving controls while the input component
// is in Mobile mode, so keys, mouse and fingers can all drive in the same scene: the
// arrows or WASD press the pedals and turn the on-screen wheel (or press the arrow
// buttons), Space brakes, R flips the selector, H sounds the horn, C switches cameras.
// In Keyboard mode the input component reads the keys itself and this does nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class InputSystem;

class KeyboardOverlay : public platform::Component {
 public:
  /// The controls worked; the InputSystem on this object when left empty.
  platform::Ref<InputSystem> inputSystem;
  /// Degrees per second the keys turn the on-screen wheel.
  float wheelTurnSpeed = 400;

  void onStart() override;
  void onFrame() override;

 private:
  bool gasHeld_ = false;
  bool brakeHeld_ = false;
  int arrowHeld_ = 0;
  bool turningWheel_ = false;
};

}  // namespace carpark
