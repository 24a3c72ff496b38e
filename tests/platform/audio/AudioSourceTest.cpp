// A source's playing state by game time alone (no sound module installed).
#include <cmath>
#include <limits>

#include "AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"

using audiotest::AudioTest;
using audiotest::tone;
using platform::AudioListener;
using platform::AudioSource;

namespace {

struct LengthCase {
  double seconds;
  float pitch;
  int lastPlayingFrame;  ///< frames of 1/60 s after play() that still report playing
};

class ClipLength : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

}  // namespace

TEST_P(ClipLength, StopsPlayingWhenItsLengthOfGameTimeHasPassed) {
  const LengthCase c = GetParam();
  // Not played on awake, so the pitch is set before the clock starts and frames are counted from
  // play().
  AudioSource& s = source(tone(440, c.seconds, 8000), /*playOnAwake=*/false);
  s.pitch = c.pitch;
  s.play();
  // Checks both sides of the boundary. For the shortest clip this runs no frames, so it must
  // report playing straight after play().
  frames(c.lastPlayingFrame);
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.playbackTime(), 0.0);
}

// The 0.15 s case ends exactly on a frame boundary, where a sum of 1/60 s steps could round short
// and let the clip run one frame too long.
INSTANTIATE_TEST_SUITE_P(AudioSource, ClipLength,
                         ::testing::Values(LengthCase{1.0, 1.0f, 59},    // 60 frames
                                           LengthCase{1.0, 2.0f, 29},    // twice as fast
                                           LengthCase{1.0, 0.5f, 119},   // half speed
                                           LengthCase{0.15, 1.0f, 8},    // 9 frames = 0.15 s
                                           LengthCase{0.01, 1.0f, 0}));  // shorter than a frame

TEST_F(AudioTest, LoopingClipKeepsPlayingAndWrapsItsPosition) {
  AudioSource& s = source(tone(440, 0.5, 8000), /*playOnAwake=*/false, /*loop=*/true);
  s.play();
  // Six whole passes of 0.5 s and 0.1 s into the seventh.
  frames(60 * 3 + 6);  // 3.1 s
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 0.1, 1e-3);
  // Turning loop off lets it finish the pass it is in.
  s.loop = false;
  // The pass has 0.4 s left, which is 24 frames: it still plays after 23 and ends on the next.
  frames(23);
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_FALSE(s.isPlaying());
}

// No frame runs before the first checks, so creating the source on an active object is enough to
// start it.
TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndOnlyWithAClip) {
  AudioSource& awake = source(tone(440, 1, 8000), /*playOnAwake=*/true, false, "Awake");
  AudioSource& quiet = source(tone(440, 1, 8000), /*playOnAwake=*/false, false, "Quiet");
  AudioSource& empty = source(nullptr, /*playOnAwake=*/true, false, "Empty");
  EXPECT_TRUE(awake.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_FALSE(empty.isPlaying());

  // Hiding the object stops it; showing it again starts the clip over.
  frames(30);
  awake.object().setActive(false);
  EXPECT_FALSE(awake.isPlaying());
  awake.object().setActive(true);
  EXPECT_TRUE(awake.isPlaying());
  // Hiding drops the position reached after 30 frames, where pause() would have kept it.
  EXPECT_EQ(awake.playbackTime(), 0.0);
}

TEST_F(AudioTest, PlayRestartsStopEndsAndDisabledSourcesRefuse) {
  AudioSource& s = source(tone(440, 1, 8000), false);
  s.play();
  frames(30);
  EXPECT_NEAR(s.playbackTime(), 0.5, 1e-3);
  // On a source already playing, play() goes back to the start at once, without waiting for a
  // frame.
  s.play();
  EXPECT_EQ(s.playbackTime(), 0.0);
  EXPECT_TRUE(s.isPlaying());

  s.stop();
  EXPECT_FALSE(s.isPlaying());
  frames(1);
  EXPECT_FALSE(s.isPlaying());

  s.setEnabled(false);
  // Refused with a log message that names the object by its path; Speaker is the fixture's default
  // name.
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log().contains("disabled audio source of '/Speaker'"));
}

TEST_F(AudioTest, PauseHoldsTheClipUntilUnPaused) {
  AudioSource& s = source(tone(440, 1, 8000), false);
  s.play();
  frames(15);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Two seconds, longer than the clip, so a clock that still ran would have ended it.
  frames(120);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 0.25, 1e-3);
}

TEST_F(AudioTest, OneShotPlaysBesideTheClipWithoutDisturbingIt) {
  AudioSource& s = source(tone(440, 1, 8000), false, /*loop=*/true);
  s.play();
  frames(6);
  const double before = s.playbackTime();
  s.playOneShot(tone(880, 0.2, 8000), 0.5f);
  s.playOneShot(tone(880, 0.2, 8000));
  EXPECT_EQ(s.oneShotCount(), 2);
  // Exact equality holds because no frame has run since the position was read.
  EXPECT_DOUBLE_EQ(s.playbackTime(), before);
  frames(12);  // 0.2 s: both one-shots are over, the clip runs on
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 0.3, 1e-3);

  // A one-shot on a source with no clip of its own does not count as playing the clip.
  AudioSource& sfx = source(nullptr, false, false, "Sfx");
  sfx.playOneShot(tone(880, 0.2, 8000));
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_EQ(sfx.oneShotCount(), 1);
  // Stopping ends the one-shots too, even where the source has no clip.
  sfx.stop();
  EXPECT_EQ(sfx.oneShotCount(), 0);
}

TEST_F(AudioTest, GameTimeDrivesTheClock) {
  AudioSource& s = source(tone(440, 1, 8000), false);
  s.play();
  frames(30);
  engine().time().setTimeScale(0);
  frames(600);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 0.5, 1e-3);
  // At double speed the remaining 0.5 s takes 15 frames, so the clip plays through 14 and ends on
  // the next.
  engine().time().setTimeScale(2);
  frames(14);
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_FALSE(s.isPlaying());
}

// Differs from the source's own pause(), after which isPlaying() is false. The 600 paused frames
// add nothing, so 30 frames before and 30 after make up the clip's one second.
TEST_F(AudioTest, ListenerPauseHoldsEverySourceAndItStillCountsAsPlaying) {
  AudioSource& s = source(tone(440, 1, 8000), false);
  s.play();
  frames(30);
  AudioListener::setPaused(true);
  frames(600);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 0.5, 1e-3);
  AudioListener::setPaused(false);
  frames(30);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PitchAndVolumeOutsideTheirRangeAreSafe) {
  AudioSource& s = source(tone(440, 1, 8000), false);
  s.play();
  // All four values go through the same source in turn and must leave its clock at 0. A NaN that
  // got into the position would stay there and fail the later rounds as well.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    s.pitch = bad;
    frames(10);
    EXPECT_TRUE(s.isPlaying()) << bad;
    EXPECT_EQ(s.playbackTime(), 0.0) << bad;
  }
  // Volume is held to the range 0 to 1 and NaN counts as 0. NaN needs its own care, since every
  // comparison with a bound is false and a plain clamp would let it through.
  for (auto [volume, heard] : {std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f},
                               std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    s.volume = volume;
    EXPECT_EQ(s.effectiveVolume(), heard) << volume;
  }
  // Back to full first, so the zero below can come only from mute.
  s.volume = 1;
  s.mute = true;
  EXPECT_EQ(s.effectiveVolume(), 0.0f);

  // The master volume keeps the same range but applies it when set, so the getter already returns
  // the corrected value.
  AudioListener::setVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  AudioListener::setVolume(3);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}
