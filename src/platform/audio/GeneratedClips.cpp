#include "platform/audio/GeneratedClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Assets.h"
#include "platform/data/GeneratedCache.h"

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

namespace {

/// Makes a loop of `seconds` seamless: `s` holds the loop plus `overlap` samples made past
/// its end, which are blended into its start, so the last sample runs on into the first.
void closeLoop(std::vector<float>& s, int overlap) {
  const int n = static_cast<int>(s.size()) - overlap;
  for (int i = 0; i < overlap; ++i) {
    const float w = static_cast<float>(i) / overlap;
    s[i] = s[i] * w + s[n + i] * (1 - w);
  }
  s.resize(n);
}

/// One-pole low pass of noise: `amount` 0..1, smaller is darker.
struct LowNoise {
  Noise noise;
  float state = 0;
  float next(float amount) {
    state += amount * (noise.next() - state);
    return state;
  }
};

}  // namespace

std::shared_ptr<AudioClip> makeAmbientWind() {
  // Dark noise in slow gusts; the gusts are whole cycles of the 8 s loop.
  const int n = samplesFor(8.0), overlap = samplesFor(0.5);
  std::vector<float> s(n + overlap);
  LowNoise air{Noise(0x3197d)};
  LowNoise whistle{Noise(0x77a1)};
  for (int i = 0; i < n + overlap; ++i) {
    const double gust = 0.55 + 0.3 * sine(0.125, i) + 0.15 * sine(0.375, i + 9000);
    // A thin high edge that rises with the gusts: wind past poles and wires.
    const double edge = 0.25 * gust * gust * whistle.next(0.35f);
    s[i] = static_cast<float>(gust * air.next(0.02f) * 6.0 + edge);
  }
  closeLoop(s, overlap);
  normalise(s, 0.5f);
  return clip("AmbientWind", std::move(s));
}

std::shared_ptr<AudioClip> makeAmbientWater() {
  // Small waves on a shore: a low wash swelling with each wave, and a brighter lap as it
  // breaks, three waves in the 8 s loop.
  const int n = samplesFor(8.0), overlap = samplesFor(0.5);
  std::vector<float> s(n + overlap);
  LowNoise wash{Noise(0x51d3)};
  LowNoise lap{Noise(0xa0b7)};
  for (int i = 0; i < n + overlap; ++i) {
    const double phase = std::fmod(3.0 * (i % n) / n, 1.0);
    const double swell = 0.35 + 0.65 * std::pow(std::sin(3.14159265358979 * phase), 2.0);
    const double breaking = phase > 0.45 && phase < 0.75 ? std::sin(3.14159265358979 * (phase - 0.45) / 0.3) : 0.0;
    s[i] = static_cast<float>(swell * wash.next(0.03f) * 5.0 + 0.5 * breaking * lap.next(0.3f));
  }
  closeLoop(s, overlap);
  normalise(s, 0.5f);
  return clip("AmbientWater", std::move(s));
}

std::shared_ptr<AudioClip> makeAmbientBirds() {
  // A few birds over a faint rustle of leaves: quick rising and falling whistles at set
  // moments of the 8 s loop, each faded inside its own span.
  const int n = samplesFor(8.0), overlap = samplesFor(0.5);
  std::vector<float> s(n + overlap);
  LowNoise leaves{Noise(0xb12d)};
  for (int i = 0; i < n + overlap; ++i) s[i] = 0.08f * leaves.next(0.2f) * static_cast<float>(0.7 + 0.3 * sine(0.25, i));
  struct Chirp {
    double at, seconds, fromHz, toHz;
    int repeats;
  } chirps[] = {{0.4, 0.09, 3200, 4400, 3}, {1.7, 0.14, 4800, 2900, 2}, {2.9, 0.06, 5200, 5600, 5},
                {4.2, 0.11, 2600, 3900, 3}, {5.6, 0.16, 4100, 3000, 2}, {6.8, 0.07, 3600, 4800, 4}};
  for (const Chirp& c : chirps) {
    for (int r = 0; r < c.repeats; ++r) {
      const int first = samplesFor(c.at + r * c.seconds * 1.6);
      const int length = samplesFor(c.seconds);
      double phase = 0;
      for (int k = 0; k < length && first + k < n; ++k) {
        const double u = static_cast<double>(k) / length;
        const double hz = c.fromHz + (c.toHz - c.fromHz) * u;
        phase += kTwoPi * hz / kRate;
        const double env = std::sin(3.14159265358979 * u);
        s[first + k] += static_cast<float>(0.6 * env * env * std::sin(phase));
      }
    }
  }
  closeLoop(s, overlap);
  normalise(s, 0.45f);
  return clip("AmbientBirds", std::move(s));
}

std::shared_ptr<AudioClip> makeAmbientTraffic() {
  // A town heard from afar: a low steady rumble, and two cars passing on a far road
  // (each a swell of tyre roar with its engine note), within the 8 s loop.
  const int n = samplesFor(8.0), overlap = samplesFor(0.5);
  std::vector<float> s(n + overlap);
  LowNoise rumble{Noise(0x7aff)};
  LowNoise tyres{Noise(0x1c3)};
  for (int i = 0; i < n + overlap; ++i) {
    const double t = static_cast<double>(i % n) / kRate;
    double pass = 0;
    for (double centre : {2.0, 6.0}) {
      const double d = (t - centre) / 1.1;
      pass += std::exp(-d * d);
    }
    const double engine = 0.15 * pass * std::sin(kTwoPi * 70.0 * i / kRate);
    s[i] = static_cast<float>(rumble.next(0.01f) * 8.0 + pass * tyres.next(0.06f) * 3.0 + engine);
  }
  closeLoop(s, overlap);
  normalise(s, 0.45f);
  return clip("AmbientTraffic", std::move(s));
}

std::span<const GeneratedClip> generatedClips() {
  static const GeneratedClip all[] = {
      {"EngineLoop", makeEngineLoop, true, 1.0},
      {"GearShift", makeGearShift, false, 0.15},
      {"Crash", makeCrash, false, 1.0},
      {"Horn", makeHorn, true, 0.5},
      {"Skid", makeSkid, true, 1.0},
      {"Indicator", makeIndicator, false, 0.04},
      {"Click", makeClick, false, 0.025},
      {"CarAlarm", makeCarAlarm, true, 1.0},
      {"Warning", makeWarning, false, 0.35},
      {"Hitch", makeHitch, false, 0.3},
      {"Success", makeSuccess, false, 1.2},
      {"Lost", makeLost, false, 1.2},
      {"Buy", makeBuy, false, 0.3},
      {"Error", makeError, false, 0.3},
      {"MenuMusic", makeMenuMusic, true, 4.0},
      {"AmbientWind", makeAmbientWind, true, 8.0},
      {"AmbientWater", makeAmbientWater, true, 8.0},
      {"AmbientBirds", makeAmbientBirds, true, 8.0},
      {"AmbientTraffic", makeAmbientTraffic, true, 8.0},
  };
  return all;
}

void installAudioAssets(Assets& assets) {
  // Made when first needed and then kept by the table: a scene pays only for the sounds it
  // plays, and a run without a sound device (which only counts their lengths) makes none.
  Assets* table = &assets;
  assets.addFactory<AudioClip>([table](std::string_view name) -> std::shared_ptr<AudioClip> {
    for (const GeneratedClip& g : generatedClips()) {
      if (name != g.name) continue;
      if (!(g.seconds > 0)) return g.make();
      const int count = samplesFor(g.seconds);
      const std::filesystem::path file =
          generatedCacheFile(table->cacheDir(), "sounds", g.name, kGeneratedClipsVersion);
      return std::make_shared<AudioClip>(
          g.name, kGeneratedClipRate, count, [make = g.make, file, count] {
            const size_t bytes = static_cast<size_t>(count) * sizeof(float);
            if (auto kept = readGenerated(file); kept && kept->size() == bytes) {
              std::vector<float> s(static_cast<size_t>(count));
              std::memcpy(s.data(), kept->data(), bytes);
              return s;
            }
            std::vector<float> s = make()->samples();
            if (!file.empty() && s.size() == static_cast<size_t>(count))
              writeGenerated(file, {reinterpret_cast<const uint8_t*>(s.data()), bytes});
            return s;
          });
    }
    return nullptr;
  });
}

}  // namespace platform
