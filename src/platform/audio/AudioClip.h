// A sound clip asset: mono samples at a sample rate, shared (std::shared_ptr) by every
// source that plays it. Immutable once made, so a device may upload it once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
 public:
  /// `samples` in -1..1 (values beyond are clipped when played); `sampleRate` > 0 in Hz.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  /// From signed 16-bit samples (full scale 32768).
  static std::shared_ptr<AudioClip> fromPcm16(std::string name, int sampleRate,
                                              std::span<const int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  /// Seconds.
  double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  /// The samples as signed 16-bit, clipped to full scale.
  std::vector<int16_t> pcm16() const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace platform
