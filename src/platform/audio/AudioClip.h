// A sound clip asset: mono samples at a sample rate, shared (std::shared_ptr) by every
// source that plays it. Immutable once made, so a device may upload it once. A clip may be
// made later than it is named: its length is known at once, its samples when first asked
// for (or sooner, on the background worker, once prefetched).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/DeferredValue.h"

namespace platform {

class AudioClip {
 public:
  /// `samples` in -1..1 (values beyond are clipped when played); `sampleRate` > 0 in Hz.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  /// A clip of `sampleCount` samples that `make` makes when they are first needed; what
  /// it returns is cut or padded with silence to that count.
  AudioClip(std::string name, int sampleRate, int sampleCount,
            std::function<std::vector<float>()> make);
  /// From signed 16-bit samples (full scale 32768).
  static std::shared_ptr<AudioClip> fromPcm16(std::string name, int sampleRate,
                                              std::span<const int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int sampleCount() const { return sampleCount_; }
  /// Seconds.
  double length() const { return static_cast<double>(sampleCount_) / sampleRate_; }
  /// True once the samples exist; never waits.
  bool ready() const { return !deferred_ || deferred_->ready(); }
  /// Has the background worker make the samples, unless they exist or are under way.
  void prefetch() const {
    if (deferred_) deferred_->prefetch();
  }
  /// The samples, made now (or waited for) when they do not exist yet.
  const std::vector<float>& samples() const { return deferred_ ? deferred_->get() : samples_; }
  /// The samples as signed 16-bit, clipped to full scale.
  std::vector<int16_t> pcm16() const;

 private:
  std::string name_;
  int sampleRate_;
  int sampleCount_;
  std::vector<float> samples_;
  std::optional<DeferredValue<std::vector<float>>> deferred_;
};

}  // namespace platform
