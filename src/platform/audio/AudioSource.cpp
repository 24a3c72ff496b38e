/*
 * Keeps a list of voices, at most one of them the main clip and the rest one-shots, and moves them
 * along by game time. play() and playOneShot() add a voice, then tell the AudioPlayback service if
 * the engine has one. onFrame() advances the voices and drops those that have ended, so playing
 * state never waits on a device.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Game time is a sum of float frame steps; a clip of 1 s must end on frame 60, not 61.
constexpr double kEndSlack = 1e-5;

uint64_t nextVoiceId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

AudioSource::Voice* AudioSource::mainVoice() {
  for (Voice& v : voices_)
    if (!v.oneShot) return &v;
  return nullptr;
}

const AudioSource::Voice* AudioSource::mainVoice() const {
  for (const Voice& v : voices_)
    if (!v.oneShot) return &v;
  return nullptr;
}

bool AudioSource::canStart(const std::shared_ptr<AudioClip>& c, const char* what) const {
  // An empty clip is refused without a log line; its zero length would be a divisor in onFrame().
  if (!c || c->sampleCount() == 0) return false;
  if (!isActiveAndEnabled()) {
    logWarning(std::string("Cannot ") + what + " on the disabled audio source of '" +
               (created() ? object().path() : std::string("?")) + "'");
    return false;
  }
  return true;
}

void AudioSource::started() {
  if (AudioPlayback* p = engine().find<AudioPlayback>()) p->sourceStarted(*this);
}

void AudioSource::play() {
  if (!canStart(clip, "play")) return;
  // Removing the old main voice first keeps mainVoice() unambiguous; one-shots play on.
  std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
  voices_.push_back(Voice{nextVoiceId(), clip, 0.0, 1.0f, false, false, time().frameCount()});
  started();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!canStart(oneShot, "play a one-shot")) return;
  voices_.push_back(Voice{nextVoiceId(), std::move(oneShot), 0.0, std::max(0.0f, volumeScale), true,
                          false, time().frameCount()});
  started();
}

void AudioSource::stop() {
  voices_.clear();
}

void AudioSource::pause() {
  if (Voice* v = mainVoice()) v->paused = true;
}

void AudioSource::unPause() {
  if (Voice* v = mainVoice()) v->paused = false;
}

bool AudioSource::isPlaying() const {
  const Voice* v = mainVoice();
  return v && !v->paused;
}

bool AudioSource::isPaused() const {
  const Voice* v = mainVoice();
  return v && v->paused;
}

double AudioSource::playbackTime() const {
  const Voice* v = mainVoice();
  return v ? v->position : 0.0;
}

int AudioSource::oneShotCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; }));
}

float AudioSource::effectiveVolume() const {
  // A NaN from a script's arithmetic must not reach the mixer as a gain.
  return mute || !std::isfinite(volume) ? 0.0f : Clamp01(volume);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onFrame() {
  // NaN fails pitch > 0 and returns here too; the isfinite test stops infinity, which would ruin
  // the position.
  if (voices_.empty() || AudioListener::paused() || !(pitch > 0) || !std::isfinite(pitch)) return;
  const Time& t = time();
  const double step = static_cast<double>(t.deltaTime()) * pitch;
  if (step <= 0) return;
  const int64_t frame = t.frameCount();
  std::erase_if(voices_, [&](Voice& v) {
    // A voice started this frame waits, so its position doesn't depend on whether play() ran
    // before or after this update.
    if (v.paused || v.startFrame >= frame) return false;
    v.position += step;
    const double length = v.clip->length();
    if (v.position < length - kEndSlack) return false;
    if (v.oneShot || !loop) return true;
    // Drops whole lengths, however many one step covered: with a 1 s clip, 2.3 becomes 0.3. The
    // slack lets 0.999995 count as one full length, giving -0.000005, which the next line lifts to
    // 0.
    v.position -= length * std::floor((v.position + kEndSlack) / length);
    v.position = std::max(0.0, v.position);
    return false;
  });
}

}  // namespace platform
