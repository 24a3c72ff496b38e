// The player car's drive train: turns throttle, steer and handbrake into motor, brake and
// steer torques on four wheel colliders, runs an automatic gearbox with engine revs for the
// engine sound, lights the brake and reverse lamps, and copies the simulated wheel poses
// onto the visible wheels and the cockpit steering wheel.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): canControll.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Light;
class Material;
class RigidBody;
class SceneObject;
class WheelCollider;
}  // namespace platform

namespace carpark {

class VehicleAudio2017;

class VehicleController2017 : public platform::Component {
 public:
  /// The controller created last (the player car); null once it is gone.
  inline static platform::Ref<VehicleController2017> instance;

  /// Off: no torque, steer, brake, drag or lamp is written (revs still are).
  bool canControll = false;
  /// 0 and 1 the steered front pair, 2 and 3 the driven and handbraked rear pair; more
  /// entries only get their poses copied.
  std::vector<platform::Ref<platform::WheelCollider>> Wheel_Colliders;
  /// The visible wheels, one per collider in the same order.
  std::vector<platform::Ref<platform::SceneObject>> Wheel_Transforms;
  /// Cockpit steering wheel; optional.
  platform::Ref<platform::SceneObject> steeringWheel;
  /// Body speed, miles per hour.
  float currentSpeed = 0;
  /// Motor torque scale (N m), also the forward torque limit.
  float enginePower = 1400;
  /// Full brake torque, N m.
  float brakePower = 1400;
  /// Torque multiplier per gear; at least numberOfGears entries.
  std::vector<float> gearsPower;
  /// Centre of mass in the car's local frame, metres.
  platform::Vec3 COM;
  /// Front-wheel steer angle at full steer input, degrees.
  float maxSteer = 43;
  /// Miles per hour from which the higher drag applies.
  float maxSpeed = 74;
  float throttleInput = 0;
  float steerInput = 0;
  bool handBrake = false;
  /// World velocity of the body, metres per second.
  platform::Vec3 velocity;
  /// velocity in the car's local axes.
  platform::Vec3 localVel;
  /// Moving backwards relative to the car's facing.
  bool reversing = false;
  platform::Ref<platform::RigidBody> rigid;
  int numberOfGears = 10;
  int currentGear = 0;
  /// Smoothed position (0..1) of the speed inside the current gear's band.
  float GearFactor = 0;
  /// Normalised engine revs (0..1).
  float Revs = 0;
  /// Seconds an up-shift takes.
  float GearShiftDelay = 0.3f;
  platform::Ref<VehicleAudio2017> audioCar;
  std::vector<platform::Ref<platform::Light>> brakeLights;
  std::vector<platform::Ref<platform::Light>> reverseLights;
  /// Tail-lamp material; "_Intensity" shows the brake state. Each car works on its own copy.
  std::shared_ptr<platform::Material> lightMaterial;
  /// Miles per hour at the top of the highest gear; 0..nextGearSpeed is split into
  /// numberOfGears equal bands.
  float nextGearSpeed = 300;

  /// Stores the driver's intent as given (no clamping); read by the next VehicleEngine.
  void Move(float motor, float steer, bool hand);
  /// Type 0 sets every brake lamp's intensity, any other type every reverse lamp's.
  void LightIntensity(int type, float value);
  /// The per-frame drive-train step.
  void VehicleEngine();
  void CalculateGearFactor();
  void CalculateRevs();
  /// The gearbox, running for the car's whole life.
  platform::Routine GearChanging();

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  platform::WheelCollider* wheel(size_t i) const;
  void setEngineVolume(float volume);
  void applyLamps(bool braking, bool reverseLamps);
};

}  // namespace carpark
