// The offer panel's real-time countdown and the reward paid once, on the main thread, also
// while the game is paused; a destroyed unit pays nothing.
#include "AdsFixture.h"
#include "platform/core/SceneObject.h"
#include "state/Keys.h"

using platform::ads::AdFormat;

class RewardTest : public adstest::AdsTest {};

TEST_F(RewardTest, TheCountdownCountsRealSecondsAtTimeScaleZeroAndPaysOnce) {
  build();
  initialize();
  int paid = 0;
  // At scale zero, game time stands still, so a countdown driven by scaled time would never leave
  // its first message.
  engine().time().setTimeScale(0);
  rig.facade->ShowRewardedInterStitialHandler([&] { ++paid; }, "Get 100 coins", true);
  ASSERT_TRUE(rig.panel->object().activeSelf());
  EXPECT_EQ(rig.panelReward->text, "Get 100 coins");
  std::vector<std::string> seen;
  // The limit is 360 frames, six seconds at 60 a second against the five the countdown needs, so a
  // stuck countdown fails the test instead of hanging it.
  for (int f = 0; f < 60 * 6 && rig.panel->object().activeSelf(); ++f) {
    // The text is read before the frame runs, so the message set by the opening call is caught
    // too, and it is kept only when it changes.
    if (seen.empty() || seen.back() != rig.panelMsg->text) seen.push_back(rig.panelMsg->text);
    frames(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Ads Starting in 5 sec", "Ads Starting in 4 sec",
                                            "Ads Starting in 3 sec", "Ads Starting in 2 sec",
                                            "Ads Starting in 1 sec"}));
  EXPECT_FALSE(rig.panel->object().activeSelf());
  // The counter is back at its starting value, ready for the next offer.
  EXPECT_EQ(rig.panel->i, 5);
  ASSERT_TRUE(ads().fullScreen());
  EXPECT_EQ(ads().fullScreen()->format, AdFormat::RewardedInterstitial);
  seconds(5);  // watched to the end, closes by itself
  EXPECT_EQ(paid, 1);
  // The extra wait would bring out a second payment for the same ad.
  seconds(5);
  EXPECT_EQ(paid, 1);
}

TEST_F(RewardTest, DecliningShowsAnInterstitialOnlyWhenAsked) {
  build();
  initialize();
  for (bool noThanksAd : {false, true}) {
    rig.facade->ShowRewardedInterStitialHandler(nullptr, "", noThanksAd);
    // The offer is declined part way through the countdown, so the check on the counter below
    // tests a reset and not a value that never moved.
    seconds(1.5);
    rig.panel->Nothanks();
    EXPECT_FALSE(rig.panel->object().activeSelf());
    EXPECT_EQ(rig.panel->i, 5);
    EXPECT_EQ(ads().fullScreen().has_value(), noThanksAd);
    seconds(3);
  }
}

TEST_F(RewardTest, RewardedVideoPaysOnceEvenWhenPaused) {
  build();
  initialize();
  // Asking has a side effect: with nothing loaded it answers false and begins a load, which is why
  // the same question succeeds a second later.
  EXPECT_FALSE(rig.facade->IsRewardedVideoAvailable()) << "the first test starts its load";
  seconds(1);
  ASSERT_TRUE(rig.facade->IsRewardedVideoAvailable());
  int paid = 0;
  rig.facade->ShowRewardedVideo([&] { ++paid; });
  // Time stops only once the ad is up, so its end and the reward both have to arrive without game
  // time.
  engine().time().setTimeScale(0);
  seconds(4);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(rig.facade->AdShown);
  // The closed ad was replaced by a fresh load from the first identifier.
  seconds(1);
  EXPECT_TRUE(rig.rewarded->isAdAvailable());
  EXPECT_EQ(rig.rewarded->AdCount, 0);
}

TEST_F(RewardTest, ARewardForAUnitThatIsGoneIsNotPaid) {
  build();
  initialize();
  rig.rewarded->LoadAd();
  seconds(1);
  int paid = 0;
  rig.facade->ShowRewardedVideo([&] { ++paid; });
  // The unit goes while its ad is still up and the reward is pending. The callback must be dropped
  // with it, since it may refer to things that no longer exist.
  scene().destroy(*rig.root);
  seconds(5);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(ads().fullScreen()) << "its ad went with it";
  // The shared pointer is cleared too, so later callers find null and not a destroyed object.
  EXPECT_EQ(carpark::AdsManagerWrapper::Instance, nullptr);
}

TEST_F(RewardTest, GiveRewardAddsToTheStoreAndToALiveWallet) {
  build();
  rig.facade->giveReward();
  EXPECT_EQ(store().getInt(carpark::keys::kCoins), 100) << "no coins stored yet: 100";
  rig.facade->giveReward();
  EXPECT_EQ(store().getInt(carpark::keys::kCoins), 200);
  // At the top a reward keeps the balance there rather than wrapping it negative.
  store().setInt(carpark::keys::kCoins, 2147483647);
  // This is the largest 32-bit signed value, so a plain int sum with the 100 would overflow.
  rig.facade->giveReward();
  EXPECT_EQ(store().getInt(carpark::keys::kCoins), 2147483647);
}

TEST_F(RewardTest, WithAdsRemovedTheOfferDoesNotRunAndNothingShows) {
  build();
  initialize();
  // Set after initialize(), so the facade is ready and only the purchase can be what stops the
  // ads.
  store().setInt(carpark::keys::kRemoveAds, carpark::kAgreed);
  rig.facade->ShowRewardedInterStitialHandler(nullptr, "", true);
  EXPECT_FALSE(rig.panel->object().activeSelf());
  rig.facade->ShowInterstitial();
  rig.facade->ShowRewardedVideo(nullptr);
  rig.facade->ShowAppOpen();
  rig.facade->ShowRectBanner(platform::ads::AdPosition::BottomRight,
                             platform::ads::AdSize::mediumRectangle());
  // Leaves time for a load to finish and show, so the empty results are not just read too early.
  seconds(2);
  EXPECT_FALSE(ads().fullScreen());
  EXPECT_TRUE(ads().banners().empty());
  EXPECT_FALSE(rig.facade->IsInterstitialAvailable());
}
