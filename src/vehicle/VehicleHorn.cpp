#include "vehicle/VehicleHorn.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void VehicleHorn::onStart() {
  startRoutine(findSource(), "findSource");
}

platform::Routine VehicleHorn::findSource() {
  // The horn may come with the car, which exists only by the end of the first frame.
  co_await platform::EndOfFrame();
  platform::SceneObject* holder = scene().find("HornSource");
  hornSource = holder ? holder->getComponent<platform::AudioSource>() : nullptr;
  if (!hornSource) platform::logError("VehicleHorn: no 'HornSource' object with an audio source");
}

void VehicleHorn::HornOn() {
  platform::AudioSource* source = hornSource.get();
  if (source && !source->isPlaying()) source->play();
}

void VehicleHorn::HornOff() {
  platform::AudioSource* source = hornSource.get();
  if (source && source->isPlaying()) source->stop();
}

}  // namespace carpark
