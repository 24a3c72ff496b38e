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

std::shared_ptr<AudioClip> makeSkid() {
  // Rubber squeal is a narrow, unsteady whistle; many partials at whole hertz with random
  // phases make a hiss that still repeats exactly every second.
  const int n = samplesFor(1.0);
  std::vector<float> s(n);
  Noise noise(0x5c1d);
  // Each hiss partial is a rotating phasor: one complex multiply a sample instead of a sine
  // (68 partials of std::sin took tens of milliseconds).
  struct Phasor {
    double re, im, stepRe, stepIm, amplitude;
  };
  std::vector<Phasor> hiss;
  for (int hz = 700; hz <= 3200; hz += 37) {
    const double phase = kTwoPi * 0.5 * (noise.next() + 1.0);
    const double w = kTwoPi * hz / kRate;
    hiss.push_back({std::cos(phase), std::sin(phase), std::cos(w), std::sin(w),
                    0.04 + 0.03 * (noise.next() + 1.0)});
  }
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    // The whistle wavers by about ±60 Hz, 7 times a second; both are whole numbers of
    // cycles per second, so the phase meets itself at the loop point.
    const double wobble = 60.0 / (kTwoPi * 7.0) * std::sin(kTwoPi * 7.0 * t);
    const double phase = kTwoPi * (1100.0 * t - wobble);
    double v = std::sin(phase) + 0.35 * std::sin(2.0 * phase + 0.4) + 0.12 * std::sin(3.0 * phase);
    v *= 0.8 + 0.2 * sine(3, i);
    for (Phasor& p : hiss) {
      v += p.amplitude * p.im;
      const double re = p.re * p.stepRe - p.im * p.stepIm;
      p.im = p.re * p.stepIm + p.im * p.stepRe;
      p.re = re;
    }
    s[i] = static_cast<float>(v);
  }
  normalise(s, 0.6f);
  return clip("Skid", std::move(s));
}

std::shared_ptr<AudioClip> makeCarAlarm() {
  // A siren sweeping 700..1300 Hz twice a second; the sweep's phase term is periodic, so the
  // 1 s clip loops without a step.
  const int n = samplesFor(1.0);
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double phase =
        kTwoPi * (1000.0 * t - 300.0 / (kTwoPi * 2.0) * std::cos(kTwoPi * 2.0 * t));
    // Squarish: the harsh edge of a small alarm speaker.
    s[i] = static_cast<float>(std::tanh(3.0 * std::sin(phase)));
  }
  normalise(s, 0.6f);
  return clip("CarAlarm", std::move(s));
}

namespace {

/// Adds a plucked or struck note at `at` seconds: a tone with a few harmonics, a fast attack
/// and an exponential decay, faded out by `until` seconds (so it never spills past a slot).
void addNote(std::vector<float>& s, double at, double hz, double amplitude, double decaySeconds,
             double until) {
  const int first = samplesFor(at);
  const int last = std::min(samplesFor(until), static_cast<int>(s.size()));
  const int attack = samplesFor(0.004);
  const int release = samplesFor(0.02);
  for (int i = first; i < last; ++i) {
    const int k = i - first;
    double env = std::exp(-(k / kRate) / decaySeconds);
    if (k < attack) env *= static_cast<double>(k) / attack;
    if (last - i < release) env *= static_cast<double>(last - i) / release;
    const double x = kTwoPi * hz * k / kRate;
    s[i] += static_cast<float>(amplitude * env *
                               (std::sin(x) + 0.3 * std::sin(2 * x) + 0.1 * std::sin(3 * x)));
  }
}

/// A tone between `from` and `to` seconds with short ramps (beeps and buzzes).
void addTone(std::vector<float>& s, double from, double to, double hz, double amplitude,
             bool square) {
  const int first = samplesFor(from);
  const int last = std::min(samplesFor(to), static_cast<int>(s.size()));
  const int ramp = samplesFor(0.005);
  for (int i = first; i < last; ++i) {
    double env = 1.0;
    if (i - first < ramp) env = static_cast<double>(i - first) / ramp;
    if (last - i < ramp) env = std::min(env, static_cast<double>(last - i) / ramp);
    double v = std::sin(kTwoPi * hz * (i - first) / kRate);
    if (square) v = std::tanh(4.0 * v);
    s[i] += static_cast<float>(amplitude * env * v);
  }
}

}  // namespace

std::shared_ptr<AudioClip> makeWarning() {
  std::vector<float> s(samplesFor(0.35));
  addTone(s, 0.0, 0.14, 1760, 1.0, false);
  addTone(s, 0.2, 0.34, 1760, 1.0, false);
  normalise(s, 0.7f);
  return clip("Warning", std::move(s));
}

std::shared_ptr<AudioClip> makeHitch() {
  const int n = samplesFor(0.3);
  std::vector<float> s(n);
  Noise noise(0x417c);
  for (int i = 0; i < n; ++i) {
    // Inharmonic ringing partials: struck steel rather than a musical note.
    double ring = 0.5 * sine(523, i) + 0.35 * sine(1381, i) + 0.2 * sine(2617, i);
    double hit = 0.6 * noise.next() * decay(0.004, i) + 0.8 * sine(120, i) * decay(0.02, i);
    s[i] = static_cast<float>(ring * decay(0.07, i) + hit);
  }
  fadeEnds(s, 0.0005, 0.02);
  normalise(s, 0.8f);
  return clip("Hitch", std::move(s));
}

std::shared_ptr<AudioClip> makeSuccess() {
  std::vector<float> s(samplesFor(1.2));
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C E G C
  for (int k = 0; k < 4; ++k) addNote(s, 0.12 * k, notes[k], 1.0, k == 3 ? 0.35 : 0.2, 1.2);
  normalise(s, 0.7f);
  return clip("Success", std::move(s));
}

std::shared_ptr<AudioClip> makeLost() {
  std::vector<float> s(samplesFor(1.2));
  const double notes[] = {392.0, 349.23, 293.66};  // G F D
  for (int k = 0; k < 3; ++k) addNote(s, 0.25 * k, notes[k], 1.0, k == 2 ? 0.4 : 0.18, 1.2);
  normalise(s, 0.7f);
  return clip("Lost", std::move(s));
}

std::shared_ptr<AudioClip> makeBuy() {
  std::vector<float> s(samplesFor(0.3));
  addNote(s, 0.0, 1318.5, 1.0, 0.05, 0.3);
  addNote(s, 0.07, 1975.5, 1.0, 0.08, 0.3);
  normalise(s, 0.7f);
  return clip("Buy", std::move(s));
}

std::shared_ptr<AudioClip> makeError() {
  std::vector<float> s(samplesFor(0.3));
  addTone(s, 0.0, 0.3, 140, 1.0, true);
  normalise(s, 0.6f);
  return clip("Error", std::move(s));
}

std::shared_ptr<AudioClip> makeMenuMusic() {
  // Eight bars of half a second: a bass note per bar and a four-note arpeggio over it. Every
  // note fades out inside its own slot, so nothing is cut off at the loop point.
  std::vector<float> s(samplesFor(4.0));
  struct Chord {
    double bass, a, b, c;
  } chords[] = {
      {130.81, 261.63, 329.63, 392.0},  // C
      {110.0, 261.63, 329.63, 440.0},   // Am
      {87.31, 261.63, 349.23, 440.0},   // F
      {98.0, 246.94, 293.66, 392.0},    // G
  };
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[bar % 4];
    const double t = 0.5 * bar;
    addNote(s, t, c.bass, 0.8, 0.35, t + 0.5);
    const double arp[] = {c.a, c.b, c.c, c.b};
    for (int k = 0; k < 4; ++k) addNote(s, t + 0.125 * k, arp[k], 0.45, 0.12, t + 0.125 * (k + 1));
  }
  normalise(s, 0.5f);
  return clip("MenuMusic", std::move(s));
}

std::span<const GeneratedClip> generatedClips() {
  static const GeneratedClip all[] = {
      {"EngineLoop", makeEngineLoop, true},
      {"GearShift", makeGearShift, false},
      {"Crash", makeCrash, false},
      {"Horn", makeHorn, true},
      {"Skid", makeSkid, true},
      {"Indicator", makeIndicator, false},
      {"Click", makeClick, false},
      {"CarAlarm", makeCarAlarm, true},
      {"Warning", makeWarning, false},
      {"Hitch", makeHitch, false},
      {"Success", makeSuccess, false},
      {"Lost", makeLost, false},
      {"Buy", makeBuy, false},
      {"Error", makeError, false},
      {"MenuMusic", makeMenuMusic, true},
  };
  return all;
}

void installAudioAssets(Assets& assets) {
  // Made on first use and then kept by the table: a scene pays only for the sounds it names
  // (the whole set takes tens of milliseconds to make).
  assets.addFactory<AudioClip>([](std::string_view name) -> std::shared_ptr<AudioClip> {
    for (const GeneratedClip& g : generatedClips())
      if (name == g.name) return g.make();
    return nullptr;
  });
}

}  // namespace platform
