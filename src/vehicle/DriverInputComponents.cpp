/*
 * Binds text names to the members of five component classes, so that scene data can set fields and
 * call methods by name. Each add call opens one class, and the field and op calls chained to it
 * describe that class. The strings are what scenes hold: a C++ member can be renamed freely as
 * long as its string stays the same.
 */
#include "vehicle/DriverInputComponents.h"

#include "camera/CameraManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Registry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "vehicle/ControllSelection.h"
#include "vehicle/InputSystem.h"
#include "vehicle/KeyboardOverlay.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleController2017.h"
#include "vehicle/VehicleHorn.h"

namespace carpark {

void registerDriverInputComponents(platform::Registry& registry) {
  // Gives controllType's two values names.
  registry.addEnum<InputType>({{"Keyboard", InputType::Keyboard}, {"Mobile", InputType::Mobile}});

  using I = InputSystem;
  // Throttle and Steer have separate release ops, while Brake takes the pressed state as its
  // argument and serves both.
  registry.add<I>("InputSystem")
      .field("controllType", &I::controllType)
      .field("controller", &I::controller)
      .field("autoSwitch", &I::autoSwitch)
      .field("motorInput", &I::motorInput)
      .field("steerInput", &I::steerInput)
      .field("handBrake", &I::handBrake)
      .field("reversing", &I::reversing)
      .field("reverseImage", &I::reverseImage)
      .field("reverseOffSprite", &I::reverseOffSprite)
      .field("reverseOnSprite", &I::reverseOnSprite)
      .field("steeringWheel", &I::steeringWheel)
      .field("sWheelControl", &I::sWheelControl)
      .field("sWheel", &I::sWheel)
      .field("arrowKeys", &I::arrowKeys)
      .field("accelInput", &I::accelInput)
      .field("hornComponent", &I::hornComponent)
      .field("camManager", &I::camManager)
      .op("Throttle", &I::Throttle)
      .op("ThrottleRelease", &I::ThrottleRelease)
      .op("Steer", &I::Steer)
      .op("SteerRelease", &I::SteerRelease)
      .op("Brake", &I::Brake)
      .op("ToggleReversing", &I::ToggleReversing);

  using W = SteeringWheel;
  // KeyboardOverlay also writes wheelAngle and wheelBeingHeld from code.
  registry.add<W>("SteeringWheel")
      .field("UI_Element", &W::UI_Element)
      .field("rectT", &W::rectT)
      .field("centerPoint", &W::centerPoint)
      .field("maximumSteeringAngle", &W::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &W::wheelReleasedSpeed)
      .field("wheelAngle", &W::wheelAngle)
      .field("wheelPrevAngle", &W::wheelPrevAngle)
      .field("wheelBeingHeld", &W::wheelBeingHeld)
      .op("InitEventsSystem", &W::InitEventsSystem)
      .op("UpdateRect", &W::UpdateRect);

  // The same two methods are called from code by InputSystem and KeyboardOverlay.
  registry.add<VehicleHorn>("VehicleHorn")
      .field("hornSource", &VehicleHorn::hornSource)
      .op("HornOn", &VehicleHorn::HornOn)
      .op("HornOff", &VehicleHorn::HornOff);

  // The overlay's held-key flags are private and not bound, so they start from their defaults.
  registry.add<KeyboardOverlay>("KeyboardOverlay")
      .field("inputSystem", &KeyboardOverlay::inputSystem)
      .field("wheelTurnSpeed", &KeyboardOverlay::wheelTurnSpeed);

  // There are no fields to set: the id and the panel come as arguments of the ops.
  registry.add<ControllSelection>("ControllSelection")
      .op("SelectControl", &ControllSelection::SelectControl)
      .op("SetFalse", &ControllSelection::SetFalse);
}

}  // namespace carpark
