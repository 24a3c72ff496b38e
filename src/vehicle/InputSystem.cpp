/*
 * Gathers pedal, steering and handbrake values into a few fields and passes them to the car once
 * per frame. The overlay's handlers write the fields whenever they are called; onFrame then lets
 * tilt, the on-screen wheel and the keyboard overwrite them in that order, so the last enabled
 * source wins. The rounded result goes first to the tap and then to Move. While the tap is
 * replaying, playBack fills the same fields from the recording instead. Frames without a
 * controller do nothing.
 */
#include "vehicle/InputSystem.h"

#include "camera/CameraManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/audio/AudioSource.h"
#include "state/Keys.h"
#include "vehicle/DriverInput.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleController2017.h"
#include "vehicle/VehicleHorn.h"

namespace carpark {

namespace {
void show(const platform::Ref<platform::SceneObject>& panel, bool shown) {
  if (panel) panel->setActive(shown);
}
}  // namespace

void InputSystem::onStart() {
  if (autoSwitch) controllType = InputType::Mobile;
  hornComponent = object().getComponent<VehicleHorn>();
  camManager = object().getComponent<CameraManager>();
  // Read once per scene: a change made in the menus applies from the next level.
  int controlType = 0;
  if (auto* store = engine().find<platform::PreferenceStore>())
    controlType = store->getInt(keys::kControlType);
  // Without a preference store controlType stays 0, which selects the on-screen wheel.
  switch (controlType) {
    case 0:
      show(sWheel, true);
      show(arrowKeys, false);
      sWheelControl = true;
      break;
    case 1:
      // The arrows need no flag, because Steer and SteerRelease write steerInput directly.
      show(sWheel, false);
      show(arrowKeys, true);
      break;
    case 3:
      show(sWheel, false);
      show(arrowKeys, false);
      accelInput = true;
      break;
    default:
      // Unknown types steer from nothing on the overlay; the panels stay as placed.
      break;
  }
  startRoutine(findCar(), "findCar");
}

platform::Routine InputSystem::findCar() {
  // The spawner creates the car during the first frame.
  co_await platform::EndOfFrame();
  controller = scene().findComponent<VehicleController2017>();
}

void InputSystem::onFrame() {
  VehicleController2017* car = controller.get();
  if (!car) return;
  DriverInputTap* tap = engine().find<DriverInputTap>();
  if (tap && tap->replaying()) {
    playBack(*car, *tap);
    return;
  }
  const platform::Input* input = engine().find<platform::Input>();

  if (accelInput && input) {
    const float tilt = input->acceleration().x;
    if (tilt > kTiltDeadBand || tilt < -kTiltDeadBand) steerInput = tilt;
  }
  if (sWheelControl) {
    if (SteeringWheel* wheel = steeringWheel.get()) steerInput = wheel->GetClampedValue();
  }
  if (controllType == InputType::Keyboard && input) {
    using platform::Key;
    const float vertical = input->getAxis("Vertical");
    // A negative axis brakes and does not reverse: the throttle becomes 0 here and handBrake is
    // set below. Direction comes from the selector, so an axis of 0.3 sends 1 in drive and -1 in
    // reverse.
    motorInput = vertical <= 0 ? 0.0f : (reversing ? -1.0f : 1.0f);
    steerInput = input->getAxis("Horizontal");
    handBrake = input->getKey(Key::Space) || vertical < 0;
    if (input->getKeyDown(Key::R)) {
      reversing = !reversing;
      showSelector();
    }
    if (input->getKey(Key::H))
      if (VehicleHorn* horn = hornComponent.get()) horn->HornOn();
    if (input->getKeyUp(Key::H) || input->getKeyUp(Key::Space))
      if (VehicleHorn* horn = hornComponent.get()) horn->HornOff();
    if (input->getKeyDown(Key::C))
      if (CameraManager* cams = camManager.get()) cams->NextCam();
  }
  // One snapshot serves both the tap and the car, so a recording holds exactly the values that
  // were driven, rounding included.
  const DriverInput in = currentInput();
  if (tap) tap->handedOver(in);
  car->Move(in.motor, in.steer, in.handBrake);
}

DriverInput InputSystem::currentInput() const {
  DriverInput in;
  // A value of 0.3 becomes 1229 / 4096, about 0.30005.
  in.motor = DriverInput::onGrid(motorInput);
  in.steer = DriverInput::onGrid(steerInput);
  in.handBrake = handBrake;
  in.reversing = reversing;
  // Read from the sound source and not from a key, so it counts whichever control started the
  // horn.
  if (const VehicleHorn* horn = hornComponent.get())
    if (const platform::AudioSource* source = horn->hornSource.get()) in.horn = source->isPlaying();
  if (const CameraManager* cams = camManager.get()) in.camera = cams->CameraID;
  return in;
}

void InputSystem::playBack(VehicleController2017& car, DriverInputTap& tap) {
  const DriverInput in = tap.recorded();
  motorInput = in.motor;
  steerInput = in.steer;
  handBrake = in.handBrake;
  if (reversing != in.reversing) {
    reversing = in.reversing;
    showSelector();
  }
  if (VehicleHorn* horn = hornComponent.get()) {
    if (in.horn)
      horn->HornOn();
    else
      horn->HornOff();
  }
  // A camera switch the player made (none while the viewer picks the cameras).
  if (CameraManager* cams = camManager.get(); cams && in.camera >= 0 && cams->CameraID != in.camera) {
    // CameraID is stored along with the switch, so the next frame with the same camera compares
    // equal and activates nothing.
    cams->CameraID = in.camera;
    cams->ActivateCam(in.camera);
  }
  tap.handedOver(in);
  car.Move(in.motor, in.steer, in.handBrake);
}

void InputSystem::Throttle() {
  // The sign is taken from the selector at the moment of the press.
  motorInput = reversing ? -1.0f : 1.0f;
}

void InputSystem::ThrottleRelease() {
  if (controllType == InputType::Mobile) motorInput = 0;
}

void InputSystem::Steer(bool state) {
  steerInput = state ? 1.0f : -1.0f;
}

void InputSystem::SteerRelease() {
  if (controllType == InputType::Mobile) steerInput = 0;
}

void InputSystem::Brake(bool state) {
  handBrake = state;
}

void InputSystem::ToggleReversing() {
  reversing = !reversing;
  showSelector();
}

void InputSystem::showSelector() {
  if (platform::Image* picture = reverseImage.get())
    picture->sprite = reversing ? reverseOnSprite : reverseOffSprite;
}

}  // namespace carpark
