// The app-open ad on resume: the decision as a table of rules, then the unit in a scene.
#include "AdsFixture.h"
#include "ads/AdRules.h"
#include "state/Keys.h"

using platform::ads::AdFormat;

TEST(ResumeRule, Table) {
  struct Case {
    const char* name;
    bool ready, removeAds, adShown, delayDone;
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
  EXPECT_TRUE(carpark::delayComplete(std::nullopt, 0, 30)) << "never shown";
  EXPECT_FALSE(carpark::delayComplete(10.0, 40.0, 30)) << "exactly 30 s is not more";
  EXPECT_TRUE(carpark::delayComplete(10.0, 40.5, 30));
}

class ResumeTest : public adstest::AdsTest {
 protected:
  /// Goes to the background and comes back; true when an app-open ad came up.
  bool resume() {
    engine().setApplicationPaused(true);
    frames(1);
    engine().setApplicationPaused(false);
    frames(1);
    const auto& f = ads().fullScreen();
    return f && f->format == AdFormat::AppOpen;
  }
  void dismiss() {
    ads().closeFullScreen();
    seconds(1);  // the closed event, then the next ad loads
  }
};

TEST_F(ResumeTest, FirstWithinThirtySecondsAndAfterThem) {
  ads().setInteractive(true);
  build();
  initialize();
  EXPECT_TRUE(resume()) << "the first resume of a run";
  dismiss();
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
  EXPECT_FALSE(resume());
  EXPECT_FALSE(rig.facade->AdShown) << "read and cleared";
  EXPECT_TRUE(resume());
}

TEST_F(ResumeTest, AnAppOpenHeldOpenOverThirtySecondsIsNotFollowedByAnother) {
  ads().setInteractive(true);
  build();
  initialize();
  ASSERT_TRUE(resume());
  seconds(40);
  dismiss();
  EXPECT_FALSE(resume());
}

TEST_F(ResumeTest, NothingWhenAdsAreRemovedOrTheFacadeIsNotReady) {
  build();
  EXPECT_FALSE(resume()) << "not ready";
  initialize();
  store().setInt(carpark::keys::kRemoveAds, carpark::kAgreed);
  rig.facade->AdShown = true;
  EXPECT_FALSE(resume());
  EXPECT_TRUE(rig.facade->AdShown) << "a skipped resume leaves the flag";
}
