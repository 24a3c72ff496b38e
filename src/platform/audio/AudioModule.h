// Sound through OpenAL: each frame, every playing AudioSource of the engine is mirrored
// onto OpenAL sources (a buffer per clip; gain, pitch, looping; plain stereo or positioned)
// heard from the first active AudioListener. Sources keep their own playing state by game
// time, so without a device the game runs the same, only silent.
//
// Install once at start-up: AudioModule::install(engine). Sound stops with the time scale
// at 0 and while AudioListener is paused, as the sources' clocks do; it is mute while the
// scene's listeners are all switched off. Each newly activated scene starts unpaused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace platform {

class AudioModule : public EngineModule, public AudioPlayback {
 public:
  struct Options {
    /// An OpenAL device name; empty for the default device.
    std::string device;
    /// Open no device at all (headless runs): sources play silently, nothing is logged.
    bool silent = false;
    /// Mix on demand through renderOffline() instead of to a device in real time (tools
    /// and tests: what was played can be checked without waiting).
    bool offline = false;
    /// Sample rate of the offline mix, Hz.
    int offlineRate = 44100;
  };

  /// Opens the device (on failure: one warning line, and silent sources), adds the module to
  /// the engine and makes it the engine's AudioPlayback. The engine owns the module.
  static AudioModule& install(Engine& engine, Options options);
  static AudioModule& install(Engine& engine) { return install(engine, Options{}); }

  explicit AudioModule(Options options);
  ~AudioModule() override;
  AudioModule(const AudioModule&) = delete;
  AudioModule& operator=(const AudioModule&) = delete;

  /// A device and context are open.
  bool hasDevice() const;
  /// OpenAL sources alive now (one per voice being mirrored).
  int liveSourceCount() const;
  /// Offline mode: mixes the next `frames` sample frames of what plays now; interleaved
  /// stereo (left, right), -1..1. Empty when not offline or without a device.
  std::vector<float> renderOffline(int frames);

  void endFrame(Engine& engine) override;
  void sceneActivated(Engine& engine, Scene& scene) override;
  void sourceStarted(AudioSource& source) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
