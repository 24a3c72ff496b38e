/*
 * Makes the audio clip type and the two audio components known to the registry by name, tying an
 * AudioSource's settings and playback calls to member pointers.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"

namespace platform {

void registerAudioComponents(Registry& registry) {
  registry.nameAssetType<AudioClip>("AudioClip");
  // The names are strings apart from the members, as "UnPause" is for unPause, so renaming a
  // member does not change its registered name.
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("mute", &AudioSource::mute)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop)
      .op("Pause", &AudioSource::pause)
      .op("UnPause", &AudioSource::unPause);
  registry.add<AudioListener>("AudioListener");
}

}  // namespace platform
