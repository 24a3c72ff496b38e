// The app-open ad on resume: the decision as a table of rules, then the unit in a scene.
#include "AdsFixture.h"
#include "ads/AdRules.h"
#include "state/Keys.h"

using platform::ads::AdFormat;

TEST(ResumeRule, Table) {
  struct Case {
    const char* name;
    // The four inputs are varied by hand, so the rule is tested without a scene, a clock or a
    // loaded ad.
    bool ready, removeAds, adShown, delayDone;
    // The two results are separate. A ready resume with ads allowed clears the flag even when no
    // ad shows, while the last two rows, which are not eligible at all, leave it alone.
    bool show, clear;
  };
  const Case cases[] = {
      {"first qualifying resume", true, false, false, true, true, true},
      {"within 30 s", true, false, false, false, false, true},
      {"right after a full-screen ad", true, false, true, true, false, true},
      {"ads removed", true, true, false, true, false, false},
      {"not ready", false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    const auto d = carpark::decideResume(c.ready, c.removeAds, c.adShown, c.delayDone);
    EXPECT_EQ(d.show, c.show) << c.name;
    EXPECT_EQ(d.clearAdShown, c.clear) << c.name;
  }
  struct Cause {
    const char* name;
    bool adShown, onScreen;
    // The time of the last close in seconds, on the same clock as the 100.0 passed below; nullopt
    // means no close was recorded.
    std::optional<double> lastClose;
    bool caused;
  };
  const Cause causes[] = {
      {"no ad since the last resume", false, false, 99.5, false},
      {"the ad is still up", true, true, std::nullopt, true},
      {"it closed just now", true, false, 99.5, true},
      {"it closed 2 s ago", true, false, 98.0, true},
      {"it closed long ago", true, false, 60.0, false},
      {"shown, never closed, not up", true, false, std::nullopt, false},
  };
  // Now is fixed at 100.0, so a close at 98.0 is 2 s old and counts as the cause, while one at
  // 60.0 is 40 s old and does not. A recent close counts only if an ad was also shown, as the
  // first row proves.
  for (const Cause& c : causes)
    EXPECT_EQ(carpark::resumeCausedByAd(c.adShown, c.onScreen, c.lastClose, 100.0), c.caused)
        << c.name;
  EXPECT_TRUE(carpark::delayComplete(std::nullopt, 0, 30)) << "never shown";
  // The comparison is strict: 40.0 - 10.0 is exactly 30 and fails, while 40.5 gives 30.5 and
  // passes.
  EXPECT_FALSE(carpark::delayComplete(10.0, 40.0, 30)) << "exactly 30 s is not more";
  EXPECT_TRUE(carpark::delayComplete(10.0, 40.5, 30));
}

class ResumeTest : public adstest::AdsTest {
 protected:
  /// Goes to the background and comes back; true when an app-open ad came up.
  bool resume() {
    // One frame runs in each state, so the pause and the return do not fall into the same frame.
    engine().setApplicationPaused(true);
    frames(1);
    engine().setApplicationPaused(false);
    frames(1);
    // An ad of another format still on the screen also gives false, so a test must dismiss it
    // before it reads meaning into the result.
    const auto& f = ads().fullScreen();
    return f && f->format == AdFormat::AppOpen;
  }
  void dismiss() {
    ads().closeFullScreen();
    seconds(1);  // the closed event, then the next ad loads
  }
};

TEST_F(ResumeTest, FirstWithinThirtySecondsAndAfterThem) {
  // Interactive ads stay up until closeFullScreen(), which lets the test decide when each one
  // closes.
  ads().setInteractive(true);
  build();
  initialize();
  EXPECT_TRUE(resume()) << "the first resume of a run";
  dismiss();
  // With the second spent in dismiss(), the next resume comes about 11 s after the first show. The
  // 25 s that follow bring it to about 36 s, past the limit.
  seconds(10);
  EXPECT_FALSE(resume()) << "within 30 s";
  seconds(25);
  EXPECT_TRUE(resume()) << "more than 30 s on";
}

TEST_F(ResumeTest, RightAfterAnInterstitialNoneThenTheNextResumeMay) {
  ads().setInteractive(true);
  build();
  initialize();
  rig.facade->ShowInterstitial();
  ASSERT_TRUE(ads().fullScreen());
  dismiss();
  // No app-open ad has been shown yet, so the 30 s delay cannot be what stops this one; the
  // interstitial just closed is. That also lets the very next resume show an ad without any wait.
  EXPECT_FALSE(resume());
  EXPECT_FALSE(rig.facade->AdShown) << "read and cleared";
  EXPECT_TRUE(resume());
}

TEST_F(ResumeTest, AnAppOpenHeldOpenOverThirtySecondsIsNotFollowedByAnother) {
  ads().setInteractive(true);
  build();
  initialize();
  ASSERT_TRUE(resume());
  // At 40 s the delay since the show has already passed, so only the close one second before the
  // resume can hold the next ad back.
  seconds(40);
  dismiss();
  EXPECT_FALSE(resume());
}

TEST_F(ResumeTest, AnAppOpenThatClosedByItselfDoesNotBlockTheNextResume) {
  // Headless: ads close by themselves after 2 s. A show, a resume within 30 s (none), a
  // show after them, and 34 s later another: the ad that went by itself blocks nothing.
  build();
  initialize();
  ASSERT_TRUE(resume());
  seconds(20);
  EXPECT_FALSE(resume()) << "within 30 s of the first";
  seconds(15);
  EXPECT_TRUE(resume());
  // The second ad closes about 2 s after it shows, so roughly 32 s lie between its close and this
  // resume.
  seconds(34);
  EXPECT_FALSE(ads().fullScreen()) << "closed by itself long ago";
  EXPECT_TRUE(resume()) << "34 s on, and no ad closed just before this resume";
}

TEST_F(ResumeTest, NothingWhenAdsAreRemovedOrTheFacadeIsNotReady) {
  build();
  EXPECT_FALSE(resume()) << "not ready";
  initialize();
  store().setInt(carpark::keys::kRemoveAds, carpark::kAgreed);
  // Set by hand, because no ad ran here to set it; otherwise the last check could not tell a kept
  // flag from one never raised.
  rig.facade->AdShown = true;
  EXPECT_FALSE(resume());
  EXPECT_TRUE(rig.facade->AdShown) << "a skipped resume leaves the flag";
}
