/*
 * Plays the engine loop with a pitch taken from the controller's Revs, plus gear-shift and crash
 * sounds. onStart finds the controller and the engine source and adds the gear source, so
 * ChangeGear does nothing before then. In a garage scene it stops the engine and disables itself.
 */
#include "vehicle/VehicleAudio2017.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Contact.h"
#include "vehicle/DriveTrain.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

float VehicleAudio2017::ULerp(float from, float to, float value) {
  return carpark::ULerp(from, to, value);
}

void VehicleAudio2017::ChangeGear() {
  if (!gearSource) return;
  gearSource->clip = gearShiftClip;
  gearSource->play();
}

void VehicleAudio2017::onStart() {
  m_CarController = object().getComponent<VehicleController2017>();

  // The engine source must be the car's first; the gear source is added after it.
  audioSource = object().getComponent<platform::AudioSource>();
  auto gear = std::make_unique<platform::AudioSource>();
  gear->loop = false;
  gear->playOnAwake = false;
  gear->spatialBlend = 0.0f;
  // Copied once here; a later change to gearVolume does not reach the source.
  gear->volume = gearVolume;
  gearSource = &static_cast<platform::AudioSource&>(object().addComponent(std::move(gear)));

  if (audioSource) {
    audioSource->clip = EngineSound;
    audioSource->loop = true;
    audioSource->play();
  }
  const std::string& sceneName = scene().name();
  if (sceneName.find("Garage") != std::string::npos || sceneName == garageSceneName) {
    if (audioSource) audioSource->stop();
    setEnabled(false);
  }
}

void VehicleAudio2017::onFrame() {
  if (!audioSource || !m_CarController) return;
  // With the default pitches, Revs of 0.5 give 0.4343 * 0.5 + 1.7 * 0.5, about 1.07. The cap comes
  // before pitchMultiplier, so a multiplier above 1 can exceed PitchMax.
  audioSource->pitch =
      std::min(PitchMax, ULerp(PitchMin, PitchMax, m_CarController->Revs)) * pitchMultiplier;
}

void VehicleAudio2017::onContact(const platform::Contact& contact) {
  // A crash sound still playing is not restarted, so a run of hard contacts does not make it
  // stutter.
  if (contact.relativeVelocity.length() > crashVelocity && crashSound && !crashSound->isPlaying())
    crashSound->play();
}

}  // namespace carpark
