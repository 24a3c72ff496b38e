/*
 * Translates key states into the calls and fields the on-screen controls use, leaving InputSystem
 * to pass the result to the car. Pedal keys are compared with the state remembered from earlier
 * frames, and only a difference makes a press or release call. Steering takes one of two paths:
 * with the on-screen wheel in use the keys turn the wheel itself, otherwise they act as the arrow
 * buttons.
 */
#include "vehicle/KeyboardOverlay.h"

#include "camera/CameraManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "vehicle/InputSystem.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleHorn.h"

namespace carpark {

using platform::Key;

void KeyboardOverlay::onStart() {
  if (!inputSystem) inputSystem = object().getComponent<InputSystem>();
}

void KeyboardOverlay::onFrame() {
  InputSystem* sys = inputSystem.get();
  const platform::Input* input = engine().find<platform::Input>();
  if (!sys || !input || sys->controllType != InputType::Mobile) return;

  // Pedals: act on changes only, so a finger on the on-screen pedal is not overruled by
  // a key that is merely up.
  const bool gas = input->getKey(Key::UpArrow) || input->getKey(Key::W);
  if (gas != gasHeld_) {
    gas ? sys->Throttle() : sys->ThrottleRelease();
    gasHeld_ = gas;
  }
  const bool brake =
      input->getKey(Key::Space) || input->getKey(Key::DownArrow) || input->getKey(Key::S);
  if (brake != brakeHeld_) {
    sys->Brake(brake);
    brakeHeld_ = brake;
  }
  if (input->getKeyDown(Key::R)) sys->ToggleReversing();
  if (VehicleHorn* horn = sys->hornComponent.get()) {
    if (input->getKeyDown(Key::H)) horn->HornOn();
    if (input->getKeyUp(Key::H)) horn->HornOff();
  }
  if (input->getKeyDown(Key::C))
    if (CameraManager* cams = sys->camManager.get()) cams->NextCam();

  // Opposite keys cancel out: left and right together give 0, the same as neither.
  const int steer = (input->getKey(Key::RightArrow) || input->getKey(Key::D) ? 1 : 0) -
                    (input->getKey(Key::LeftArrow) || input->getKey(Key::A) ? 1 : 0);
  SteeringWheel* wheel = sys->steeringWheel.get();
  if (sys->sWheelControl && wheel) {
    // The keys turn the on-screen wheel as a hand would; let go, it centres by itself.
    if (steer != 0 && (turningWheel_ || !wheel->wheelBeingHeld)) {
      // The wheel's held flag is shared with whoever drags it. turningWheel_ marks the hold as the
      // keys' own, so they neither take over a wheel already held nor end someone else's hold.
      wheel->wheelBeingHeld = true;
      turningWheel_ = true;
      // At 400 degrees per second a frame of 0.02 s turns the wheel 8 degrees, stopping at the
      // maximum angle.
      wheel->wheelAngle =
          platform::MoveTowards(wheel->wheelAngle, steer * wheel->maximumSteeringAngle,
                                wheelTurnSpeed * time().deltaTime());
    } else if (steer == 0 && turningWheel_) {
      wheel->wheelBeingHeld = false;
      turningWheel_ = false;
    }
  } else if (steer != arrowHeld_) {
    steer == 0 ? sys->SteerRelease() : sys->Steer(steer > 0);
    arrowHeld_ = steer;
  }
}

}  // namespace carpark
