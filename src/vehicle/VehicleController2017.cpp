/*
 * Turns stored driver input into wheel torques, steer angles and lamp states once per frame, while
 * a routine shifts gears alongside. Move stores the input, onFrame runs VehicleEngine and then
 * refreshes speed and direction from the body. GearChanging reads that speed and direction and
 * writes currentGear, which the next VehicleEngine uses for torque and revs. The audio component
 * reads Revs, and the gearbox dips its engine volume during shifts.
 */
#include "vehicle/VehicleController2017.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/DriveTrain.h"
#include "vehicle/VehicleAudio2017.h"

namespace carpark {

using platform::Vec3;

void VehicleController2017::Move(float motor, float steer, bool hand) {
  throttleInput = motor;
  steerInput = steer;
  handBrake = hand;
}

void VehicleController2017::LightIntensity(int type, float value) {
  for (auto& light : type == 0 ? brakeLights : reverseLights)
    if (light) light->intensity = value;
}

platform::WheelCollider* VehicleController2017::wheel(size_t i) const {
  // An index past the end and an empty reference both give null, so callers need a single check.
  return i < Wheel_Colliders.size() ? Wheel_Colliders[i].get() : nullptr;
}

void VehicleController2017::onCreate() {
  instance = this;
}

void VehicleController2017::onStart() {
  startRoutine(GearChanging(), "GearChanging");
  // This comes before COM is applied below; when the wheel belongs to the car's own body, COM must
  // be the value that remains.
  if (auto* w = wheel(0))
    if (auto* body = w->attachedRigidbody()) body->setCenterOfMass(Vec3::zero());
  rigid = object().getComponent<platform::RigidBody>();
  if (rigid) {
    rigid->interpolate = true;
    rigid->setCenterOfMass(COM);
  }
  audioCar = object().getComponent<VehicleAudio2017>();

  // The lamp material is shared by name with every car built from the same template; give
  // this car its own copy so its brake lamps do not light anyone else's.
  if (lightMaterial) {
    auto own = std::make_shared<platform::Material>(*lightMaterial);
    // Slots are matched by pointer against the shared material, so lightMaterial may be switched
    // to the copy only after this loop. Switched earlier, no slot would match and the lamps would
    // stop following the brake state.
    for (auto* r : object().getComponentsInChildren<platform::MeshRenderer>(true))
      for (auto& m : r->materials)
        if (m == lightMaterial) m = own;
    lightMaterial = own;
  }
}

void VehicleController2017::onFrame() {
  // Runs before the refresh below, so drag, steering and brakes work from the previous frame's
  // currentSpeed and reversing.
  VehicleEngine();
  velocity = rigid ? rigid->velocity() : Vec3::zero();
  currentSpeed = velocity.length() * platform::kMsToMph;
  localVel = transform().inverseTransformDirection(velocity);
  // A car at rest has z of 0 and counts as not reversing.
  reversing = localVel.z < 0;

  for (size_t i = 0; i < Wheel_Colliders.size(); ++i) {
    auto* w = Wheel_Colliders[i].get();
    if (!w || i >= Wheel_Transforms.size() || !Wheel_Transforms[i]) continue;
    Vec3 pos;
    platform::Quat rot;
    w->getWorldPose(pos, rot);
    Wheel_Transforms[i]->transform().setPositionAndRotation(pos, rot);
  }
  if (steeringWheel) {
    const float s = wheel(0) ? wheel(0)->steerAngle : 0.0f;
    // The cockpit wheel turns degree for degree with front wheel 0, in the opposite sign: a steer
    // angle of 20 gives a roll of -20. Multiplying by the car's rotation keeps it fixed to the
    // cabin.
    steeringWheel->transform().setRotation(transform().rotation() *
                                           platform::Quat::euler(34.0f, 0.0f, -s));
  }
}

void VehicleController2017::VehicleEngine() {
  // Placed before the control check so that the engine sound still follows the speed of a car that
  // is not being driven.
  CalculateRevs();
  if (!canControll) return;

  if (rigid) rigid->drag = dragFor(currentSpeed, maxSpeed);

  // A template with too few gear powers is a data fault; no drive beats reading past the end.
  const float gearPower = currentGear >= 0 && static_cast<size_t>(currentGear) < gearsPower.size()
                              ? gearsPower[static_cast<size_t>(currentGear)]
                              : 0.0f;
  for (size_t i : {size_t{2}, size_t{3}})
    if (auto* w = wheel(i)) w->motorTorque = motorTorque(enginePower, throttleInput, gearPower);

  for (size_t i : {size_t{1}, size_t{0}})
    if (auto* w = wheel(i)) w->steerAngle = steerAngle(steerInput, maxSteer, currentSpeed);

  const BrakeDecision b = decideBrakes(throttleInput, handBrake, reversing, brakePower);
  for (size_t i = 0; i < 4; ++i) {
    auto* w = wheel(i);
    if (!w) continue;
    if (i < 2) {
      // With keepFront set, the front wheels hold the brake torque they last received; the rear
      // pair is written regardless.
      if (!b.keepFront) w->brakeTorque = b.front;
    } else {
      w->brakeTorque = b.rear;
    }
  }
  applyLamps(b.braking, b.reverseLamps);
}

void VehicleController2017::applyLamps(bool braking, bool reverseLamps) {
  LightIntensity(0, braking ? 1.0f : 0.0f);
  if (lightMaterial) lightMaterial->setFloat("_Intensity", braking ? 0.1f : 0.0f);
  LightIntensity(1, 0.0f);
  // Reverse wins over braking because it is applied last: with both flags true, the brake lamps
  // end at 0 and the reverse lamps at 1.
  if (reverseLamps) {
    LightIntensity(0, 0.0f);
    if (lightMaterial) lightMaterial->setFloat("_Intensity", 0.0f);
    LightIntensity(1, 1.0f);
  }
}

void VehicleController2017::CalculateGearFactor() {
  const float target = gearBandPosition(currentSpeed, currentGear, numberOfGears, nextGearSpeed);
  // Closes part of the remaining gap each call. At a frame time of 0.02 s the share is 0.1, so a
  // factor of 0.2 with a target of 0.7 becomes 0.25.
  GearFactor = platform::Lerp(GearFactor, target, time().deltaTime() * 5.0f);
}

void VehicleController2017::CalculateRevs() {
  // Must come first, since the revs are computed from the GearFactor it updates.
  CalculateGearFactor();
  Revs = revsFor(currentGear, numberOfGears, GearFactor);
}

void VehicleController2017::setEngineVolume(float volume) {
  if (audioCar && audioCar->audioSource) audioCar->audioSource->volume = volume;
}

platform::Routine VehicleController2017::GearChanging() {
  co_await platform::WaitSeconds(0.01);
  for (;;) {
    // Checked before any shift, so backing up stays in gear 0 whatever the speed.
    if (reversing) {
      currentGear = 0;
      co_await platform::WaitSeconds(0.01);
      continue;
    }
    // With the default 300 mph over 10 gears, each band is 30 mph wide.
    switch (shiftFor(currentSpeed, currentGear, numberOfGears, nextGearSpeed)) {
      case Shift::Down:
        setEngineVolume(0.7f);
        co_await platform::WaitSeconds(0.0);
        setEngineVolume(1.0f);
        --currentGear;
        break;
      case Shift::Up:
        setEngineVolume(0.3f);
        // currentGear changes after this wait, so torque and revs keep using the old gear while
        // the engine is quiet.
        co_await platform::WaitSeconds(GearShiftDelay);
        setEngineVolume(1.0f);
        ++currentGear;
        break;
      case Shift::None:
        break;
    }
    // Also reached when no shift is due; without a wait on that path the loop would never yield.
    co_await platform::WaitSeconds(0.01);
  }
}

}  // namespace carpark
