// The OpenAL mirror: what sources play reaches a mixer (an offline loopback device, so the
// mix is read back without waiting), the listener switches silence it, and without a
// device everything runs the same.
#include <cmath>
#include <future>
#include <memory>

#include "AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

using audiotest::AudioTest;
using audiotest::power;
using audiotest::rms;
using audiotest::tone;
using platform::AudioListener;
using platform::AudioModule;
using platform::AudioSource;

namespace {

constexpr int kRate = 44100;

// Installs an offline module on the fixture's engine. Time in the mix moves only when a test
// renders it, apart from game time, which moves with frames(). A change to a source therefore
// needs a frame to reach the mixer and then some rendered sound to settle.
class MixerTest : public AudioTest {
 protected:
  MixerTest() {
    AudioModule::Options o;
    o.offline = true;
    o.offlineRate = kRate;
    module_ = &AudioModule::install(engine(), o);
  }
  /// The next `seconds` of the mix, interleaved left/right.
  std::vector<float> mix(double seconds = 0.1) {
    // Counts frames, not values: 0.1 s asks for 4410 frames, which is 8820 interleaved floats.
    return module_->renderOffline(static_cast<int>(seconds * kRate));
  }
  // Takes both channels together, and uses up 0.1 s of the mix each time it is called.
  double loudness() { return rms(mix()); }
  /// Runs a frame, lets the mixer glide to the new gains and pitches (a new sound also
  /// fades in over its first few milliseconds), then measures.
  double loudnessAfterFrame() {
    frames(1);
    mix(0.05);
    return loudness();
  }
  AudioModule* module_ = nullptr;
};

}  // namespace

TEST_F(MixerTest, TheEngineLoopReachesTheMixer) {
  ASSERT_TRUE(module_->hasDevice());
  // The baseline: with no source the mix is silent, so the level measured later comes from the
  // engine loop alone.
  EXPECT_LT(loudness(), 1e-6);
  source(platform::makeEngineLoop(), /*playOnAwake=*/true, /*loop=*/true);
  frames(1);
  EXPECT_EQ(module_->liveSourceCount(), 1);
  // Half a second separates frequencies about 2 Hz apart, ample for telling 100 Hz from 137 Hz.
  // The stride of 2 below picks the left channel; reading both as one signal would shift every
  // frequency.
  const std::vector<float> out = mix(0.5);
  EXPECT_GT(rms(out), 0.05);
  // The firing note dominates a frequency that is not in the clip.
  EXPECT_GT(power(out, 100, kRate, 0, 2), 50 * power(out, 137, kRate, 0, 2));
}

// Playing a 440 Hz tone at pitch 2 must move its energy to 880 Hz, so the same two frequencies are
// compared before and after with their roles swapped.
TEST_F(MixerTest, PitchReachesTheMixer) {
  AudioSource& s = source(tone(440, 1.0), true, true);
  frames(1);
  // In 0.2 s there are 88 whole cycles of 440 Hz and 176 of 880 Hz, so neither tone leaks into the
  // other's measurement.
  std::vector<float> out = mix(0.2);
  EXPECT_GT(power(out, 440, kRate, 0, 2), 20 * power(out, 880, kRate, 0, 2));
  s.pitch = 2;
  frames(1);
  mix(0.01);  // past the mixer's pitch glide
  out = mix(0.2);
  EXPECT_GT(power(out, 880, kRate, 0, 2), 20 * power(out, 440, kRate, 0, 2));
}

TEST_F(MixerTest, BlendZeroIsPlainStereoAndBlendOneIsPositioned) {
  AudioSource& s = source(tone(440, 1.0), true, true);
  // Set while the blend is still at its default, so the equal channels checked below show that the
  // position is ignored there.
  s.transform().setPosition({5, 0, 0});  // to the right of a listener at the origin facing +z
  frames(1);
  std::vector<float> out = mix(0.2);
  const double left = rms(out, 0, 2), right = rms(out, 1, 2);
  EXPECT_GT(left, 0.05);
  EXPECT_NEAR(left, right, 0.01 * left);

  s.spatialBlend = 1;
  frames(1);
  mix(0.05);
  out = mix(0.2);
  EXPECT_GT(rms(out, 1, 2), 2 * rms(out, 0, 2));
  // Farther away is quieter.
  const double near = rms(out);
  // Ten times the distance, from 5 to 50. The check asks only for less than half the level, so it
  // does not tie the test to one falloff curve.
  s.transform().setPosition({50, 0, 0});
  EXPECT_LT(loudnessAfterFrame(), 0.5 * near);
}

TEST_F(MixerTest, PositionsAreHeardFromTheListenersPose) {
  // Turned to face +x, the listener has +z on its left and -z on its right.
  auto& ears = world_->create("Ears").addComponent<AudioListener>();
  ears.transform().setPosition({2, 0, 0});
  ears.transform().setRotation(platform::Quat::euler(0, 90, 0));
  AudioSource& s = source(tone(440, 1.0), true, true);
  // A half blend mixes in the unpositioned sound, which narrows the gap between the channels; the
  // 1.5 ratio has to hold for both values.
  for (float blend : {1.0f, 0.5f}) {
    s.spatialBlend = blend;
    // Shares the listener's x of 2, so the source lies exactly to one side. Measured from the
    // origin instead, it would sit at an angle.
    s.transform().setPosition({2, 0, 5});
    frames(1);
    mix(0.05);
    std::vector<float> out = mix(0.2);
    EXPECT_GT(rms(out, 0, 2), 1.5 * rms(out, 1, 2)) << "left, blend " << blend;
    s.transform().setPosition({2, 0, -5});
    frames(1);
    mix(0.05);
    out = mix(0.2);
    EXPECT_GT(rms(out, 1, 2), 1.5 * rms(out, 0, 2)) << "right, blend " << blend;
  }
}

// Source volume and master volume multiply: 0.5 * 0.5 leaves a quarter of the full level. Each
// step builds on the one before, so the order of the checks matters.
TEST_F(MixerTest, VolumeReachesTheMixer) {
  AudioSource& s = source(tone(440, 1.0), true, true);
  const double full = loudnessAfterFrame();
  s.volume = 0.5f;
  EXPECT_NEAR(loudnessAfterFrame(), 0.5 * full, 0.05 * full);
  AudioListener::setVolume(0.5f);
  EXPECT_NEAR(loudnessAfterFrame(), 0.25 * full, 0.05 * full);
  s.mute = true;
  EXPECT_LT(loudnessAfterFrame(), 1e-4);
}

TEST_F(MixerTest, ListenerSwitchesSilenceEverything) {
  source(tone(440, 1.0), true, true, "A");
  source(tone(660, 1.0), true, true, "B");
  auto& ears = world_->create("Ears").addComponent<AudioListener>();
  // The 0.1 s measured holds 44 whole cycles of 440 Hz and 66 of 660 Hz, so the level does not
  // depend on where in the loops it is taken.
  const double full = loudnessAfterFrame();
  ASSERT_GT(full, 0.05);

  // Each row pairs a way to silence the mix with its undo. All take the engine and the listener,
  // whether used or not, so that captureless lambdas fit one function pointer type.
  struct Switch {
    const char* what;
    void (*off)(platform::Engine&, AudioListener&);
    void (*on)(platform::Engine&, AudioListener&);
  } switches[] = {
      {"pause", [](platform::Engine&, AudioListener&) { AudioListener::setPaused(true); },
       [](platform::Engine&, AudioListener&) { AudioListener::setPaused(false); }},
      {"master volume", [](platform::Engine&, AudioListener&) { AudioListener::setVolume(0); },
       [](platform::Engine&, AudioListener&) { AudioListener::setVolume(1); }},
      {"listener disabled", [](platform::Engine&, AudioListener& l) { l.setEnabled(false); },
       [](platform::Engine&, AudioListener& l) { l.setEnabled(true); }},
      {"listener hidden", [](platform::Engine&, AudioListener& l) { l.object().setActive(false); },
       [](platform::Engine&, AudioListener& l) { l.object().setActive(true); }},
      {"time scale 0", [](platform::Engine& e, AudioListener&) { e.time().setTimeScale(0); },
       [](platform::Engine& e, AudioListener&) { e.time().setTimeScale(1); }},
  };
  for (const Switch& sw : switches) {
    sw.off(engine(), ears);
    EXPECT_LT(loudnessAfterFrame(), 1e-4) << sw.what;
    // Undone before the next row runs; a switch left off would make the following rows silent for
    // the wrong reason.
    sw.on(engine(), ears);
    EXPECT_NEAR(loudnessAfterFrame(), full, 0.1 * full) << sw.what;
  }
}

TEST_F(MixerTest, StoppedEndedAndDestroyedSourcesLeaveTheMixer) {
  AudioSource& looping = source(tone(440, 1.0), true, true, "Loop");
  AudioSource& once = source(tone(660, 0.1), true, false, "Once");
  frames(1);
  EXPECT_EQ(module_->liveSourceCount(), 2);
  // With the frame above this makes 7 frames, about 0.117 s of game time.
  frames(6);  // the 0.1 s clip is over
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(module_->liveSourceCount(), 1);
  looping.stop();
  // The helper's frame carries the stop to the mixer, so the count is read only after it.
  EXPECT_LT(loudnessAfterFrame(), 1e-4);
  EXPECT_EQ(module_->liveSourceCount(), 0);

  // A stopped source can be taken up again, which also gives the destroy check below a live source
  // to remove.
  looping.play();
  frames(1);
  EXPECT_EQ(module_->liveSourceCount(), 1);
  // The source goes with its object, so the reference must not be used after this.
  world_->scene().destroy(looping.object());
  frames(2);
  EXPECT_EQ(module_->liveSourceCount(), 0);
}

TEST_F(MixerTest, ANewSceneStartsWithTheListenerUnpaused) {
  engine().registerScene("Next", [](platform::Scene&) {});
  AudioListener::setPaused(true);
  // Set away from the default of 1, so that a scene load resetting the volume would show. 0.5 is
  // exact in a float, which allows the plain equality below.
  AudioListener::setVolume(0.5f);
  ASSERT_TRUE(engine().loadSceneNow("Next"));
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(AudioListener::volume(), 0.5f);  // a master setting, kept
}

// A device that fails to open is logged, and after that sources keep their state by game time
// although none reaches a mixer.
TEST_F(AudioTest, WithoutADeviceSourcesPlaySilentlyAndKeepTheirState) {
  AudioModule::Options o;
  o.device = "No Such Sound Card";
  AudioModule& m = AudioModule::install(engine(), o);
  EXPECT_FALSE(m.hasDevice());
  EXPECT_TRUE(log().contains("cannot open the sound device 'No Such Sound Card'"));
  EXPECT_TRUE(m.renderOffline(100).empty());

  AudioSource& s = source(tone(440, 0.5, 8000), true);
  s.playOneShot(tone(880, 0.1, 8000));
  frames(1);
  EXPECT_EQ(m.liveSourceCount(), 0);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), 1);
  // Completes 30 frames, the clip's 0.5 s; the 0.1 s one-shot ended long before.
  frames(29);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), 0);
}

// Unlike a device that cannot be opened, the silent option leaves the log empty.
TEST_F(AudioTest, SilentModuleOpensNothingAndSaysNothing) {
  AudioModule::Options o;
  o.silent = true;
  AudioModule& m = AudioModule::install(engine(), o);
  EXPECT_FALSE(m.hasDevice());
  EXPECT_TRUE(log().lines().empty());
  AudioSource& s = source(tone(440, 1, 8000), true, true);
  // Two seconds, twice the clip's length, so it is still playing only because it loops.
  frames(120);
  EXPECT_TRUE(s.isPlaying());
}

// Installs with default options. The fixture has set the null driver unless the environment
// already named one, so no sound card is needed.
TEST_F(AudioTest, TheDefaultDeviceOpensUnderTheNullDriver) {
  AudioModule& m = AudioModule::install(engine());
  ASSERT_TRUE(m.hasDevice());
  AudioSource& s = source(platform::makeEngineLoop(), true, true);
  frames(2);
  EXPECT_EQ(m.liveSourceCount(), 1);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, SourcesAlreadyPlayingAreTakenUpWhenTheModuleArrives) {
  AudioSource& s = source(tone(440, 2.0), true, false);
  // Half a second of the 2 s clip passes before any module exists, leaving enough of it to be
  // heard afterwards.
  frames(30);
  AudioModule::Options o;
  o.offline = true;
  o.offlineRate = kRate;
  AudioModule& m = AudioModule::install(engine(), o);
  frames(1);
  EXPECT_EQ(m.liveSourceCount(), 1);
  // Renders 2205 frames, 0.05 s, and drops them so that the fade-in does not lower the level
  // measured next.
  m.renderOffline(kRate / 20);
  EXPECT_GT(rms(m.renderOffline(kRate / 10)), 0.05);
  EXPECT_TRUE(s.isPlaying());
}

// The gate holds the clip's maker back until the test opens it, so the unready state can be
// checked without depending on thread timing.
TEST_F(AudioTest, AClipStillBeingMadeStartsOnTheDeviceWhenItIsReady) {
  AudioModule& m = AudioModule::install(engine());
  ASSERT_TRUE(m.hasDevice());
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  // The sample count given up front must match what the maker returns: 1.0 s at 44100 is kRate
  // samples.
  auto clip = std::make_shared<platform::AudioClip>("Slow", kRate, kRate, [open] {
    open.wait();
    return tone(440, 1.0)->samples();
  });
  AudioSource& s = source(clip, true, true);
  frames(3);
  // Its clock runs meanwhile, as it would with the sound playing.
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(s.playbackTime(), 0.0);
  EXPECT_EQ(m.liveSourceCount(), 0);
  EXPECT_FALSE(clip->ready());
  // Must come before samples() is called, which waits for the maker and would otherwise never
  // return.
  gate.set_value();
  EXPECT_EQ(clip->samples().size(), static_cast<size_t>(kRate));  // waits for the worker
  frames(1);
  EXPECT_EQ(m.liveSourceCount(), 1);
}
