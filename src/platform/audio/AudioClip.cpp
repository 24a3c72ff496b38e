/*
 * Holds a clip's samples either from the start or behind a deferred maker, and converts between
 * 16-bit and float samples.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Members initialise in declaration order, so the count is read before the vector is moved from.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(std::max(1, sampleRate)),
      sampleCount_(static_cast<int>(samples.size())),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int sampleCount,
                     std::function<std::vector<float>()> make)
    : name_(std::move(name)),
      sampleRate_(std::max(1, sampleRate)),
      sampleCount_(std::max(0, sampleCount)) {
  // Captures the count by value rather than `this`. With a count of 4, three made samples gain one
  // zero and six lose their last two.
  deferred_.emplace([make = std::move(make), n = sampleCount_] {
    std::vector<float> s = make();
    s.resize(static_cast<size_t>(n), 0.0f);
    return s;
  });
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int sampleRate,
                                                std::span<const int16_t> samples) {
  std::vector<float> f(samples.size());
  std::transform(samples.begin(), samples.end(), f.begin(),
                 [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
  return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(f));
}

std::vector<int16_t> AudioClip::pcm16() const {
  const std::vector<float>& all = samples();
  std::vector<int16_t> out(all.size());
  std::transform(all.begin(), all.end(), out.begin(), [](float s) {
    // Scaling by 32767 keeps 1.0 within int16_t; fromPcm16 divides by 32768, so -32768 becomes
    // -1.0 and returns as -32767.
    float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
  });
  return out;
}

}  // namespace platform
