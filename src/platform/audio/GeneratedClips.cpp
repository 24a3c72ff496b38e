#include "platform/audio/GeneratedClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Assets.h"

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kGeneratedClipRate;

int samplesFor(double seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}

/// Repeatable noise in -1..1 (xorshift), so every run makes the same clips.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

double sine(double hz, int n) {
  return std::sin(kTwoPi * hz * n / kRate);
}
double decay(double seconds, int n) {
  return std::exp(-(n / kRate) / seconds);
}

/// Scales the loudest sample to `peak`.
void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

/// Short ramps at the ends of a one-shot so it neither starts nor stops with a click.
void fadeEnds(std::vector<float>& s, double inSeconds, double outSeconds) {
  const int in = std::min<int>(samplesFor(inSeconds), static_cast<int>(s.size()));
  const int out = std::min<int>(samplesFor(outSeconds), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

std::shared_ptr<AudioClip> clip(const char* name, std::vector<float> samples) {
  return std::make_shared<AudioClip>(name, kGeneratedClipRate, std::move(samples));
}

}  // namespace

std::shared_ptr<AudioClip> makeEngineLoop() {
  // Every component has a whole number of cycles in the 1 s loop, so the last sample runs
  // on into the first without a step.
  const int n = samplesFor(1.0);
  std::vector<float> s(n);
  struct Partial {
    double hz, amplitude, phase;
  } partials[] = {{50, 0.35, 0.0}, {100, 1.0, 0.3},  {200, 0.55, 1.1},
                  {300, 0.3, 2.0}, {400, 0.18, 0.7}, {600, 0.08, 1.9}};
  for (int i = 0; i < n; ++i) {
    double v = 0;
    for (const Partial& p : partials)
      v += p.amplitude * std::sin(kTwoPi * p.hz * i / kRate + p.phase);
    // A slow uneven throb, as cylinders never fire quite alike.
    v *= 0.85 + 0.15 * sine(4, i) + 0.05 * sine(25, i);
    s[i] = static_cast<float>(v);
  }
  normalise(s, 0.8f);
  return clip("EngineLoop", std::move(s));
}

std::shared_ptr<AudioClip> makeGearShift() {
  const int n = samplesFor(0.15);
  std::vector<float> s(n);
  Noise noise(0x6ea25);
  for (int i = 0; i < n; ++i) {
    double thump = sine(90, i) * decay(0.03, i);
    double clack = 0.5 * sine(2400, i) * decay(0.004, i);
    double rattle = 0.3 * noise.next() * decay(0.012, i);
    s[i] = static_cast<float>(thump + clack + rattle);
  }
  fadeEnds(s, 0.0005, 0.01);
  normalise(s, 0.8f);
  return clip("GearShift", std::move(s));
}

std::shared_ptr<AudioClip> makeCrash() {
  const int n = samplesFor(1.0);
  std::vector<float> s(n);
  Noise noise(0xc4a5);
  float low = 0;
  for (int i = 0; i < n; ++i) {
    // One-pole low pass: the crunch of metal and glass is darker than white noise.
    low += 0.25f * (noise.next() - low);
    double body = low * decay(0.25, i);
    double thump = 0.8 * sine(60, i) * decay(0.08, i);
    double glass = 0.15 * noise.next() * decay(0.05, i);
    s[i] = static_cast<float>(body + thump + glass);
  }
  fadeEnds(s, 0.001, 0.05);
  normalise(s, 0.9f);
  return clip("Crash", std::move(s));
}

std::shared_ptr<AudioClip> makeHorn() {
  // Two reed tones with brassy harmonics; 420 and 500 Hz (and their harmonics) complete
  // whole cycles in 0.5 s, so the horn can be held by looping.
  const int n = samplesFor(0.5);
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) {
    double v = 0;
    for (int h = 1; h <= 6; ++h) {
      double amplitude = 1.0 / h;
      v += amplitude * (sine(420.0 * h, i) + 0.9 * sine(500.0 * h, i));
    }
    s[i] = static_cast<float>(std::tanh(1.5 * v));  // the horn's driven, buzzy edge
  }
  normalise(s, 0.8f);
  return clip("Horn", std::move(s));
}

std::shared_ptr<AudioClip> makeIndicator() {
  const int n = samplesFor(0.04);
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i)
    s[i] =
        static_cast<float>(sine(1800, i) * decay(0.005, i) + 0.6 * sine(600, i) * decay(0.01, i));
  fadeEnds(s, 0.0003, 0.005);
  normalise(s, 0.7f);
  return clip("Indicator", std::move(s));
}

std::shared_ptr<AudioClip> makeClick() {
  const int n = samplesFor(0.025);
  std::vector<float> s(n);
  Noise noise(0xc11c);
  for (int i = 0; i < n; ++i)
    s[i] =
        static_cast<float>(sine(3000, i) * decay(0.003, i) + 0.4 * noise.next() * decay(0.002, i));
  fadeEnds(s, 0.0003, 0.005);
  normalise(s, 0.6f);
  return clip("Click", std::move(s));
}

void installAudioAssets(Assets& assets) {
  for (auto make : {makeEngineLoop, makeGearShift, makeCrash, makeHorn, makeIndicator, makeClick}) {
    std::shared_ptr<AudioClip> c = make();
    std::string name = c->name();
    assets.add<AudioClip>(std::move(name), std::move(c));
  }
}

}  // namespace platform
