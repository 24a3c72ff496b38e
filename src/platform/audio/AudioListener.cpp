/*
 * Keeps the pause switch and master volume as process-wide atomics, so both hold their values
 * whether or not a listener exists.
 */
#include "platform/audio/AudioListener.h"

#include <atomic>
#include <cmath>

#include "platform/core/Math.h"

namespace platform {

namespace {
std::atomic<bool> gPaused{false};
std::atomic<float> gVolume{1.0f};
}  // namespace

void AudioListener::setPaused(bool paused) {
  gPaused = paused;
}
bool AudioListener::paused() {
  return gPaused;
}
void AudioListener::setVolume(float volume) {
  // Infinity also becomes 0, not full volume.
  gVolume = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
}
float AudioListener::volume() {
  return gVolume;
}

}  // namespace platform
