// The driver's intent, collected once per frame and handed to the car through Move: the
// overlay's pedals, arrows and drive/reverse selector, the on-screen wheel, tilt, or (in
// Keyboard mode) the keyboard, which also sounds the horn and switches cameras.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): controllType.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "vehicle/DriverInput.h"

namespace platform {
class Image;
class SceneObject;
class Texture;
}  // namespace platform

namespace carpark {

class CameraManager;
class DriverInputTap;
class SteeringWheel;
class VehicleController2017;
class VehicleHorn;

enum class InputType { Keyboard = 0, Mobile = 1 };

class InputSystem : public platform::Component {
 public:
  /// Tilt readings within ±this (units of gravity) leave the steering as it was.
  static constexpr float kTiltDeadBand = 0.2f;

  /// Keyboard reads the keys every frame; Mobile relies on the on-screen controls.
  InputType controllType = InputType::Keyboard;
  /// The car driven; the first controller in the scene, at the end of the first frame.
  platform::Ref<VehicleController2017> controller;
  /// Forces Mobile at start.
  bool autoSwitch = false;
  /// Throttle sent: -1, 0 or 1.
  float motorInput = 0;
  /// Steer sent, -1 (left) .. 1 (right).
  float steerInput = 0;
  bool handBrake = false;
  /// The drive/reverse selector: when set the gas pedal sends -1.
  bool reversing = false;
  /// The selector's picture and what it shows for drive and for reverse.
  platform::Ref<platform::Image> reverseImage;
  std::shared_ptr<platform::Texture> reverseOffSprite;
  std::shared_ptr<platform::Texture> reverseOnSprite;
  platform::Ref<SteeringWheel> steeringWheel;
  /// Steer from the on-screen wheel each frame.
  bool sWheelControl = false;
  /// Panels of the on-screen wheel and of the left/right arrows.
  platform::Ref<platform::SceneObject> sWheel;
  platform::Ref<platform::SceneObject> arrowKeys;
  /// Steer from tilt each frame.
  bool accelInput = false;
  /// Horn and camera list on the same object, found at start.
  platform::Ref<VehicleHorn> hornComponent;
  platform::Ref<CameraManager> camManager;

  // Bound to the overlay; each acts at once, the car sees it at the next Move.
  /// Gas pedal pressed: -1 with the selector in reverse, else 1.
  void Throttle();
  /// Gas pedal released (Mobile only: the keyboard owns the value otherwise).
  void ThrottleRelease();
  /// Right (true) or left (false) arrow pressed.
  void Steer(bool state);
  /// Arrow released (Mobile only).
  void SteerRelease();
  /// Brake pedal (the handbrake) pressed or released.
  void Brake(bool state);
  /// Flips the drive/reverse selector and its picture.
  void ToggleReversing();

  /// What this component hands to the car when it next calls Move.
  DriverInput currentInput() const;

  void onStart() override;
  void onFrame() override;

 private:
  /// A replay's frame instead of the controls: the same fields, the selector's picture,
  /// the horn and the camera it recorded.
  void playBack(VehicleController2017& car, DriverInputTap& tap);
  platform::Routine findCar();
  void showSelector();
};

}  // namespace carpark
