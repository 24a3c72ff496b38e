// A headless world for sound tests: sources built in code on a fresh scene, the engine-wide
// listener switches put back around each test, and helpers to make test tones.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "support/World.h"

namespace audiotest {

/// `seconds` of a sine of `hz` at `rate` (whole cycles loop without a step).
std::shared_ptr<platform::AudioClip> tone(double hz, double seconds, int rate = 44100,
                                          float amplitude = 0.5f);

/// Root mean square of every `stride`-th sample from `first`.
double rms(const std::vector<float>& samples, size_t first = 0, size_t stride = 1);

/// Power of `hz` in every `stride`-th sample from `first` (Goertzel), normalised by length.
double power(const std::vector<float>& samples, double hz, int rate, size_t first = 0,
             size_t stride = 1);

class AudioTest : public ::testing::Test {
 protected:
  AudioTest();
  ~AudioTest() override;

  platform::Engine& engine() { return world_->engine(); }
  platform::LogCapture& log() { return world_->log(); }
  void frames(int n) { world_->frames(n); }

  /// A source on a new active object, its clip and flags set before it is enabled (so
  /// playOnAwake sees the clip).
  platform::AudioSource& source(std::shared_ptr<platform::AudioClip> clip, bool playOnAwake,
                                bool loop = false, std::string name = "Speaker");

  std::unique_ptr<testsupport::World> world_;
};

}  // namespace audiotest
