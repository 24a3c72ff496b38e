// The car's engine sound: a looping engine clip whose pitch follows the controller's revs,
// a crash sound on hard impacts and a second source for the gear-shift sound. Silent in
// the garage.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace carpark {

class VehicleController2017;

class VehicleAudio2017 : public platform::Component {
 public:
  /// Looping engine sound.
  std::shared_ptr<platform::AudioClip> EngineSound;
  /// Added to the car at start, for the gear-shift sound.
  platform::Ref<platform::AudioSource> gearSource;
  std::shared_ptr<platform::AudioClip> gearShiftClip;
  float gearVolume = 1;
  /// Final pitch factor.
  float pitchMultiplier = 1;
  /// Engine pitch at zero revs.
  float PitchMin = 0.4343f;
  /// Engine pitch at full revs, also the upper limit.
  float PitchMax = 1.7f;
  /// The car's first audio source (the template's engine source); the gearbox sets its
  /// volume while shifting.
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<VehicleController2017> m_CarController;
  /// Impact speed, metres per second, above which the crash sound plays.
  float crashVelocity = 10;
  /// The engine is silent in this scene and in any whose name contains "Garage".
  std::string garageSceneName = "Garage";
  platform::Ref<platform::AudioSource> crashSound;

  /// Plays the gear-shift clip on gearSource.
  void ChangeGear();
  /// (1 - value) * from + value * to, unclamped.
  static float ULerp(float from, float to, float value);

  void onStart() override;
  void onFrame() override;
  void onContact(const platform::Contact& contact) override;
};

}  // namespace carpark
