/*
 * Binds text names to the vehicle components, their data members and some of their methods, so
 * that scene data can refer to them. One function fills the registry it is given, type by type:
 * add names the type, field pairs a name with a member pointer, and op does the same for a method.
 * The strings are independent of the C++ identifiers, so renaming a member leaves its text name as
 * it was, and changing a string breaks the data that uses it.
 */
#include "vehicle/VehicleComponents.h"

#include "camera/CameraManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "vehicle/Autopilot.h"
#include "vehicle/CarEffects.h"
#include "vehicle/AutopilotRoute.h"
#include "vehicle/FlashLight.h"
#include "vehicle/FreeDrive.h"
#include "vehicle/InputSystem.h"
#include "vehicle/SkidMarks.h"
#include "vehicle/SkidMarksTrail.h"
#include "vehicle/Trailer.h"
#include "vehicle/TrailerCamera.h"
#include "vehicle/LampGlow.h"
#include "vehicle/VehicleAudio2017.h"
#include "vehicle/VehicleController2017.h"
#include "vehicle/VehicleLoader.h"

namespace carpark {

void registerVehicleComponents(platform::Registry& registry) {
  using C = VehicleController2017;
  // Live state is registered beside the tuning values. currentSpeed, velocity, localVel and
  // reversing are recomputed in onFrame, so a value loaded for them lasts until the first frame.
  // gearsPower has no default entries; without data for the current gear, VehicleEngine uses a
  // gear power of 0. GearChanging returns a Routine, unlike the other three ops, which finish
  // within the call.
  registry.add<C>("VehicleController2017")
      .field("canControll", &C::canControll)
      .field("Wheel_Colliders", &C::Wheel_Colliders)
      .field("Wheel_Transforms", &C::Wheel_Transforms)
      .field("steeringWheel", &C::steeringWheel)
      .field("currentSpeed", &C::currentSpeed)
      .field("enginePower", &C::enginePower)
      .field("brakePower", &C::brakePower)
      .field("gearsPower", &C::gearsPower)
      .field("COM", &C::COM)
      .field("maxSteer", &C::maxSteer)
      .field("maxSpeed", &C::maxSpeed)
      .field("throttleInput", &C::throttleInput)
      .field("steerInput", &C::steerInput)
      .field("handBrake", &C::handBrake)
      .field("velocity", &C::velocity)
      .field("localVel", &C::localVel)
      .field("reversing", &C::reversing)
      .field("rigid", &C::rigid)
      .field("numberOfGears", &C::numberOfGears)
      .field("currentGear", &C::currentGear)
      .field("GearFactor", &C::GearFactor)
      .field("Revs", &C::Revs)
      .field("GearShiftDelay", &C::GearShiftDelay)
      .field("audioCar", &C::audioCar)
      .field("brakeLights", &C::brakeLights)
      .field("reverseLights", &C::reverseLights)
      .field("lightMaterial", &C::lightMaterial)
      .field("nextGearSpeed", &C::nextGearSpeed)
      .op("VehicleEngine", &C::VehicleEngine)
      .op("CalculateGearFactor", &C::CalculateGearFactor)
      .op("CalculateRevs", &C::CalculateRevs)
      .op("GearChanging", &C::GearChanging);

  using A = VehicleAudio2017;
  // onStart assigns gearSource, audioSource and m_CarController itself, so loaded values for these
  // are replaced. The clips, pitches, crashVelocity and crashSound are used as loaded. The static
  // helper ULerp has no text name.
  registry.add<A>("VehicleAudio2017")
      .field("EngineSound", &A::EngineSound)
      .field("gearSource", &A::gearSource)
      .field("gearShiftClip", &A::gearShiftClip)
      .field("gearVolume", &A::gearVolume)
      .field("pitchMultiplier", &A::pitchMultiplier)
      .field("PitchMin", &A::PitchMin)
      .field("PitchMax", &A::PitchMax)
      .field("audioSource", &A::audioSource)
      .field("m_CarController", &A::m_CarController)
      .field("crashVelocity", &A::crashVelocity)
      .field("garageSceneName", &A::garageSceneName)
      .field("crashSound", &A::crashSound)
      .op("ChangeGear", &A::ChangeGear);

  registry.add<VehicleLoader>("VehicleLoader").field("Vehicle", &VehicleLoader::Vehicle);
  // Registered by type name alone: a scene can name this component but set none of its members
  // through the registry.
  registry.add<FreeDrive>("FreeDrive");

  using FL = FlashLight;
  // Trailer::SetActive writes isActive directly in C++, so the member is changed from code as well
  // as through its text name.
  registry.add<FL>("FlashLight")
      .field("flashLights", &FL::flashLights)
      .field("distanceRight", &FL::distanceRight)
      .field("distanceLeft", &FL::distanceLeft)
      .field("tLeft", &FL::tLeft)
      .field("tRight", &FL::tRight)
      .field("tTarget", &FL::tTarget)
      .field("flashTime", &FL::flashTime)
      .field("isActive", &FL::isActive)
      .field("fRight", &FL::fRight)
      .field("fLeft", &FL::fLeft)
      .op("SetTarget", &FL::SetTarget)
      .op("RightFlashing", &FL::RightFlashing)
      .op("LeftFlashing", &FL::LeftFlashing);

  // The route and the driver that refers to one are separate types, so a scene names them
  // separately.
  registry.add<AutopilotRoute>("AutopilotRoute")
      .field("points", &AutopilotRoute::points)
      .field("reverse", &AutopilotRoute::reverse)
      .field("speeds", &AutopilotRoute::speeds);
  registry.add<Autopilot>("Autopilot")
      .field("inputSystem", &Autopilot::inputSystem)
      .field("route", &Autopilot::route)
      .field("lookAhead", &Autopilot::lookAhead)
      .field("wheelTurnSpeed", &Autopilot::wheelTurnSpeed)
      .field("arriveDistance", &Autopilot::arriveDistance)
      .field("nextButton", &Autopilot::nextButton)
      .field("retryButton", &Autopilot::retryButton)
      .field("failedRetryButton", &Autopilot::failedRetryButton)
      .field("demoPause", &Autopilot::demoPause);

  using S = SkidMarks;
  // The spelling "skiding" matches the member and is part of the name that data uses; correcting
  // the string alone would cut existing data off from the field.
  registry.add<S>("SkidMarks")
      .field("CorrespondingCollider", &S::CorrespondingCollider)
      .field("skidMarkPrefab", &S::skidMarkPrefab)
      .field("onSlip", &S::onSlip)
      .field("offSlip", &S::offSlip)
      .field("skidSound", &S::skidSound)
      .field("debug", &S::debug)
      .field("skiding", &S::skiding)
      .field("skid", &S::skid)
      .field("road", &S::road)
      .field("roadFX", &S::roadFX)
      .field("maxMarks", &S::maxMarks)
      .field("groundOffset", &S::groundOffset);

  using T = SkidMarksTrail;
  // T is SkidMarksTrail here, not Trailer, which is registered next under its full name.
  registry.add<T>("SkidMarksTrail")
      .field("width", &T::width)
      .field("minVertexDistance", &T::minVertexDistance)
      .field("maxPoints", &T::maxPoints)
      .field("fadeLength", &T::fadeLength);

  // onStart reads centerOfMass once, so setting the field later does not move the body's centre of
  // mass, and it replaces any loaded rigid. Writing isActive directly switches the wheel torque
  // alone, while the SetActive op also updates the indicators and the joint's collision flag.
  // coupleTo has no text name and is called from C++.
  registry.add<Trailer>("Trailer")
      .field("Wheel_Colliders", &Trailer::Wheel_Colliders)
      .field("Wheel_Transforms", &Trailer::Wheel_Transforms)
      .field("rigid", &Trailer::rigid)
      .field("centerOfMass", &Trailer::centerOfMass)
      .field("isActive", &Trailer::isActive)
      .op("SetActive", &Trailer::SetActive);

  registry.add<LampGlow>("LampGlow")
      .field("lamps", &LampGlow::lamps)
      .field("litIntensity", &LampGlow::litIntensity);
  // Shares the names "lamps" and "litIntensity" with LampGlow. Each is bound to its own type's
  // member, so a change to one registration does not carry over to the other.
  registry.add<HeadLamps>("HeadLamps")
      .field("lamps", &HeadLamps::lamps)
      .field("litIntensity", &HeadLamps::litIntensity)
      .field("darkBelow", &HeadLamps::darkBelow)
      .field("lit", &HeadLamps::lit);
  // "skid" is also a field of SkidMarks; a field name has to be read together with its type.
  registry.add<TyreSmoke>("TyreSmoke")
      .field("skid", &TyreSmoke::skid)
      .field("smoke", &TyreSmoke::smoke);
  registry.add<ExhaustSmoke>("ExhaustSmoke")
      .field("car", &ExhaustSmoke::car)
      .field("smoke", &ExhaustSmoke::smoke)
      .field("idleRate", &ExhaustSmoke::idleRate)
      .field("fadeSpeed", &ExhaustSmoke::fadeSpeed);

  // onStart looks the manager up again and replaces a loaded one. cameraIndex is read when the car
  // enters, so a change made while it is inside waits for the next entry. helpArrow and
  // checkPoints may be left empty, since both are tested before use.
  registry.add<TrailerCamera>("TrailerCamera")
      .field("manager", &TrailerCamera::manager)
      .field("cameraIndex", &TrailerCamera::cameraIndex)
      .field("helpArrow", &TrailerCamera::helpArrow)
      .field("checkPoints", &TrailerCamera::checkPoints);
}

}  // namespace carpark
