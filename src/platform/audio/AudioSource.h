// A sound emitter on a scene object: plays its clip (once or looping) and overlapping
// one-shot clips, as plain stereo or positioned at its Transform. Its playing state follows
// game time by itself (a clip of 1 s at pitch 1 stops playing after 1 s of game time), so
// a run with no sound device behaves like one with; a device (AudioModule) mirrors it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource;

/// Told when a source starts a sound, so a sound device can take it up. An engine-wide
/// service (engine.find<AudioPlayback>()); without one, sources play silently.
class AudioPlayback {
 public:
  virtual ~AudioPlayback() = default;
  virtual void sourceStarted(AudioSource& source) = 0;
};

class AudioSource : public Component {
 public:
  // --- settings, read every frame ---------------------------------------------------------
  std::shared_ptr<AudioClip> clip;
  /// 0..1 (clamped when played; not a number plays silent).
  float volume = 1.0f;
  /// Playback rate (2 = an octave up, twice as fast); 0 or below (or not a number) holds the
  /// sound in place.
  float pitch = 1.0f;
  /// The clip starts over at its end instead of stopping (not one-shots).
  bool loop = false;
  /// Plays `clip` whenever the source becomes enabled on an active object.
  bool playOnAwake = true;
  /// 0 plain stereo (no position, no distance), 1 positioned at the Transform.
  float spatialBlend = 0.0f;
  /// Silent, but time still runs.
  bool mute = false;
  /// Metres: full volume up to minDistance, quieter with distance up to maxDistance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // --- control -------------------------------------------------------------------------
  /// Starts `clip` from its beginning, restarting it when it is already playing (check
  /// isPlaying() first to let it run on). Ignored without a clip or on a source that is
  /// not active and enabled (with a log line).
  void play();
  /// Stops the clip and every one-shot.
  void stop();
  /// Holds the clip where it is (one-shots run on); isPlaying() is false until unPause().
  void pause();
  void unPause();
  /// The clip is playing (one-shots do not count). Stays true while AudioListener is
  /// paused: the clip resumes afterwards.
  bool isPlaying() const;
  bool isPaused() const;
  /// Seconds into the clip, 0 when stopped.
  double playbackTime() const;
  /// Plays `clip` once over whatever plays, at volume x volumeScale, without touching the
  /// source's own clip; ends by itself or with stop(). Ignored as play() is.
  void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  int oneShotCount() const;

  // --- for sound devices -----------------------------------------------------------------
  /// One sound in progress: the clip or a one-shot. `id` is unique per start, so a restart
  /// is a new voice.
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double position = 0;  ///< seconds into the clip
    float volumeScale = 1.0f;
    bool oneShot = false;
    bool paused = false;
    int64_t startFrame = 0;  ///< frame it started in; it advances from the next frame
  };
  const std::vector<Voice>& voices() const { return voices_; }
  /// Volume clamped to 0..1, 0 when muted.
  float effectiveVolume() const;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  bool canStart(const std::shared_ptr<AudioClip>& c, const char* what) const;
  Voice* mainVoice();
  const Voice* mainVoice() const;
  void started();

  std::vector<Voice> voices_;
};

}  // namespace platform
