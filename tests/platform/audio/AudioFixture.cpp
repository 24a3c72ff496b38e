/*
 * Makes sine clips, measures sample buffers, and gives each sound test a fresh world. The
 * listener's pause and volume are static, shared by the whole process, so both the constructor and
 * the destructor put them back; otherwise one test's settings would reach the next.
 */
#include "AudioFixture.h"

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"

namespace audiotest {

std::shared_ptr<platform::AudioClip> tone(double hz, double seconds, int rate, float amplitude) {
  // Rounded, because a product such as 0.15 * 8000 may fall just under 1200 and truncation would
  // drop a sample.
  const int n = static_cast<int>(std::lround(seconds * rate));
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i)
    s[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
  return std::make_shared<platform::AudioClip>("Tone", rate, std::move(s));
}

double rms(const std::vector<float>& samples, size_t first, size_t stride) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = first; i < samples.size(); i += stride, ++n) sum += samples[i] * samples[i];
  return n ? std::sqrt(sum / n) : 0.0;
}

double power(const std::vector<float>& samples, double hz, int rate, size_t first, size_t stride) {
  const double w = 2 * M_PI * hz / rate;
  const double coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  size_t n = 0;
  for (size_t i = first; i < samples.size(); i += stride, ++n) {
    const double s0 = samples[i] + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  if (n == 0) return 0;
  // Dividing by n squared makes a sine of amplitude A over whole cycles give about A * A / 4 at
  // any length: 0.5 gives 0.0625.
  return (s1 * s1 + s2 * s2 - coeff * s1 * s2) / (static_cast<double>(n) * n);
}

AudioTest::AudioTest() {
  // A real but silent OpenAL device when the test runner did not choose one (it must be set
  // before the library's first use in this process).
  setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0);
  platform::AudioListener::setPaused(false);
  platform::AudioListener::setVolume(1.0f);
  world_ = std::make_unique<testsupport::World>();
}

AudioTest::~AudioTest() {
  // The world goes first, so nothing its teardown does to the switches outlasts the two resets
  // below.
  world_.reset();
  platform::AudioListener::setPaused(false);
  platform::AudioListener::setVolume(1.0f);
}

platform::AudioSource& AudioTest::source(std::shared_ptr<platform::AudioClip> clip,
                                         bool playOnAwake, bool loop, std::string name) {
  auto s = std::make_unique<platform::AudioSource>();
  s->clip = std::move(clip);
  s->playOnAwake = playOnAwake;
  s->loop = loop;
  // Taken before the pointer is moved away; it is good only while the new object lives.
  platform::AudioSource& ref = *s;
  world_->create(std::move(name)).addComponent(std::move(s));
  return ref;
}

}  // namespace audiotest
