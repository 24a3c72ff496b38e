// The ads-layer stand-in on the simulated clock: outcomes after the test network's delay,
// delivered at the start of a frame; rejects inside the load call; full-screen ads that
// close by themselves headless or by the player, rewarding only when watched to the end;
// banners on screen until hidden; the consent switch and the request configuration.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAds.h"
#include "platform/ads/MobileAds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "support/World.h"

using namespace platform::ads;

namespace {

// Sets up a network with short, distinct delays so that tests can step the clock to just before
// and just after an outcome. Ids not listed as units, such as "good" and "good2", take the default
// and fill after 1 second, which is why many tests wait 1.1 seconds after a load.
class MobileAdsTest : public ::testing::Test {
 protected:
  MobileAdsTest() : ads(MobileAds::of(world.engine())) {
    TestNetwork net;
    net.initSeconds = 0.5;
    net.adapters = {{"First", 1}, {"Second", 0}};
    net.showSeconds = 2;
    net.rewardSeconds = 3;
    net.defaults = {Outcome::Fill, 1.0};
    net.units["fails"] = {Outcome::Fail, 0.5};
    net.units["slow"] = {Outcome::Timeout, 4};
    net.units["rejects"] = {Outcome::Reject, 0};
    ads.setTestNetwork(net);
  }
  // The world has to be declared before the reference below it: members are initialised in
  // declaration order, and the constructor obtains the ads layer from the world's engine.
  testsupport::World world;
  MobileAds& ads;
};

}  // namespace

TEST_F(MobileAdsTest, InitializationAnswersOnTheMainThreadWithTheAdapters) {
  AdapterStatusMap got;
  int calls = 0;
  ads.initialize([&](const AdapterStatusMap& m) {
    got = m;
    ++calls;
  });
  // A second call while the first is still waiting gets its own answer and is not merged with it.
  // Both are due at 0.5 seconds, between the checks at 0.45 and 0.55.
  ads.initialize([&](const AdapterStatusMap&) { ++calls; });
  EXPECT_EQ(calls, 0) << "never inside the call";
  world.seconds(0.45);
  EXPECT_EQ(calls, 0);
  world.seconds(0.1);
  EXPECT_EQ(calls, 2) << "each call is answered once";
  EXPECT_EQ(got, (AdapterStatusMap{{"First", 1}, {"Second", 0}}));
  EXPECT_EQ(ads.initializeCount(), 2);
}

// All three loads start together and end at 0.5 (fails), 1.0 (good) and 4.0 seconds (slow). The
// checks at about 0.6, 1.1 and 4.1 each fall just after one of them. A failed fill reports code 3
// and a timeout code 2.
TEST_F(MobileAdsTest, LoadOutcomesFollowTheNetworkAndArriveAtAFrameStart) {
  std::vector<std::string> events;
  auto good = InterstitialAd::create(ads, "good");
  auto bad = InterstitialAd::create(ads, "fails");
  auto slow = InterstitialAd::create(ads, "slow");
  for (auto* ad : {&good, &bad, &slow}) {
    // The handlers run long after this iteration has ended, so they capture their own copy of the
    // id.
    const std::string id = (*ad)->adUnitId();
    (*ad)->OnAdLoaded.subscribe([&events, id] { events.push_back(id + " loaded"); });
    (*ad)->OnAdFailedToLoad.subscribe([&events, id](const AdError& e) {
      events.push_back(id + " failed " + std::to_string(e.code));
    });
    (*ad)->loadAd({});
  }
  EXPECT_TRUE(good->isLoading());
  world.seconds(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"fails failed 3"}));
  world.seconds(0.5);
  EXPECT_TRUE(good->isLoaded());
  world.seconds(3.0);
  EXPECT_EQ(events, (std::vector<std::string>{"fails failed 3", "good loaded", "slow failed 2"}));
  // The load record follows the order of the requests, not of the outcomes: "fails" ends first but
  // was asked for second.
  ASSERT_EQ(ads.loads().size(), 3u);
  EXPECT_EQ(ads.loads()[1].adUnitId, "fails");
}

// The failure is raised inside loadAd, so a handler subscribed after the call would miss it. An
// empty id is refused the same way as a unit set to reject, with code 1.
TEST_F(MobileAdsTest, ARejectedRequestFailsInsideTheLoadCall) {
  for (const char* id : {"rejects", ""}) {
    auto ad = InterstitialAd::create(ads, id);
    int failures = 0;
    ad->OnAdFailedToLoad.subscribe([&](const AdError& e) {
      EXPECT_EQ(e.code, 1);
      ++failures;
    });
    ad->loadAd({});
    EXPECT_EQ(failures, 1) << "'" << id << "'";
    EXPECT_FALSE(ad->isLoading());
  }
}

TEST_F(MobileAdsTest, ADestroyedAdRaisesNothingMore) {
  auto ad = InterstitialAd::create(ads, "good");
  int loaded = 0;
  ad->OnAdLoaded.subscribe([&] { ++loaded; });
  ad->loadAd({});
  // The load is still waiting here, and destroying the ad has to drop its outcome, which was due
  // at 1 second.
  ad->destroy();
  world.seconds(2);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(ad->isLoaded());
  // A second load replaces the first: only its outcome counts.
  auto again = InterstitialAd::create(ads, "good");
  again->OnAdLoaded.subscribe([&] { ++loaded; });
  again->loadAd({});
  world.seconds(0.5);
  // The first load was due at 1.0 seconds and this one is due at 0.5 + 1.0 = 1.5. The check at 1.6
  // lies after both, so a count of 1 shows that the first was dropped.
  again->loadAd({});
  world.seconds(1.1);
  EXPECT_EQ(loaded, 1);
}

// A rewarded ad runs for the 3 reward seconds, not the 2 show seconds. It is therefore still open
// at 2.9, and by 3.2 it has given the reward and then closed, in that order.
TEST_F(MobileAdsTest, HeadlessFullScreenAdsCloseByThemselvesAndRewardAtTheEnd) {
  auto rewarded = RewardedAd::create(ads, "good");
  std::vector<std::string> events;
  rewarded->OnAdOpening.subscribe([&] { events.push_back("opened"); });
  rewarded->OnUserEarnedReward.subscribe([&](const Reward&) { events.push_back("reward"); });
  rewarded->OnAdClosed.subscribe([&] { events.push_back("closed"); });
  rewarded->loadAd({});
  world.seconds(1.1);
  rewarded->show();
  ASSERT_TRUE(ads.fullScreen());
  EXPECT_EQ(ads.fullScreen()->format, AdFormat::Rewarded);
  rewarded->show();  // an ad shows once
  world.seconds(2.9);
  EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
  world.seconds(0.3);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward", "closed"}));
  EXPECT_FALSE(ads.fullScreen());
}

TEST_F(MobileAdsTest, APlayerWhoClosesEarlyGetsNoReward) {
  ads.setInteractive(true);
  RewardedInterstitialAd::load(ads, "good", {}, [&](auto ad, const AdError* e) {
    ASSERT_EQ(e, nullptr);
    int rewards = 0;
    ad->show([&rewards](const Reward&) { ++rewards; });
  });
  world.seconds(1.1);
  ASSERT_TRUE(ads.fullScreen());
  world.seconds(10);
  EXPECT_TRUE(ads.fullScreen()) << "in a window it waits for the player";
  EXPECT_TRUE(ads.fullScreen()->rewarded);

  auto early = RewardedAd::create(ads, "good2");
  int rewards = 0;
  early->OnUserEarnedReward.subscribe([&](const Reward&) { ++rewards; });
  // The first ad still fills the screen, so it is closed before the next one is shown.
  ads.closeFullScreen();
  early->loadAd({});
  world.seconds(1.1);
  early->show();
  // The player leaves after 1 of the 3 seconds. The 5 seconds that follow go well past the reward
  // time, so a reward timer left running after the close would be noticed.
  world.seconds(1);
  ads.closeFullScreen();
  world.seconds(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(ads.fullScreen());
}

// The callback gets either an ad or an error: on failure the ad is null and the error carries the
// message. Storing the shared pointer keeps the loaded ad alive after the callback returns.
TEST_F(MobileAdsTest, CallbackLoadsHandOverTheAdOrTheError) {
  std::shared_ptr<AppOpenAd> got;
  std::string error;
  AppOpenAd::load(ads, "good", ScreenOrientation::LandscapeLeft, {},
                  [&](std::shared_ptr<AppOpenAd> ad, const AdError*) { got = ad; });
  AppOpenAd::load(ads, "fails", ScreenOrientation::LandscapeLeft, {},
                  [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                    EXPECT_EQ(ad, nullptr);
                    error = e->message;
                  });
  world.seconds(1.1);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->isLoaded());
  EXPECT_EQ(error, "No fill");
}

TEST_F(MobileAdsTest, BannersStayOnScreenOnceLoadedUntilHiddenOrDestroyed) {
  auto top = BannerView::create(ads, "good", AdSize::smartBanner(), AdPosition::Top);
  auto rect = BannerView::create(ads, "good", AdSize::mediumRectangle(), AdPosition::BottomRight);
  top->loadAd({});
  rect->loadAd({});
  EXPECT_TRUE(ads.banners().empty());
  world.seconds(1.1);
  auto shown = ads.banners();
  ASSERT_EQ(shown.size(), 2u);
  // The rectangle was created and loaded second, so it is the second entry. At the bottom right of
  // a 1280 by 720 screen its corner is at 1280 - 300 and 720 - 250.
  EXPECT_FLOAT_EQ(shown[1].rect.x, 980);
  EXPECT_FLOAT_EQ(shown[1].rect.y, 470);
  top->hide();
  EXPECT_EQ(ads.banners().size(), 1u);
  // Showing a hidden banner brings it back without another load. The count of 1 after the
  // rectangle is destroyed is therefore the top banner.
  top->show();
  rect->destroy();
  EXPECT_EQ(ads.banners().size(), 1u);
  top.reset();
  EXPECT_TRUE(ads.banners().empty()) << "a banner nobody holds is gone";
}

TEST_F(MobileAdsTest, ConsentSwitchAndRequestConfigurationAreKept) {
  EXPECT_FALSE(ads.mediationConsent());
  ads.setMediationConsent(true);
  ads.setMediationConsent(false);
  EXPECT_EQ(ads.mediationConsent(), false);
  // Both calls are counted, although the second only reverses the first.
  EXPECT_EQ(ads.mediationConsentCalls(), 2);
  EXPECT_FALSE(ads.requestConfiguration());
  ads.setRequestConfiguration({{"device-1"}});
  EXPECT_EQ(ads.requestConfiguration()->testDeviceIds, std::vector<std::string>{"device-1"});
  auto ad = InterstitialAd::create(ads, "good");
  ad->loadAd(AdRequest{true});
  EXPECT_TRUE(ads.loads().back().nonPersonalized);
}

TEST_F(MobileAdsTest, EventsPostedFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
  const auto main = std::this_thread::get_id();
  std::thread::id ranOn;
  // The join makes sure the event has been posted before the check. The id is still the empty one,
  // so posting only queued the work and the next frame runs it.
  std::thread([&] { ads.post([&] { ranOn = std::this_thread::get_id(); }); }).join();
  EXPECT_EQ(ranOn, std::thread::id());
  world.frames(1);
  EXPECT_EQ(ranOn, main);
}

TEST_F(MobileAdsTest, AFullScreenAdHoldsGameTimeAndSoundUntilItCloses) {
  ads.setInteractive(true);
  platform::Time& time = world.engine().time();
  auto& source = world.create("Engine").addComponent<platform::AudioSource>();
  source.playOnAwake = false;
  // The clip lasts one second and the test runs longer than that, so without looping the sound
  // would end by itself and a still position would prove nothing.
  source.loop = true;
  source.clip = std::make_shared<platform::AudioClip>("hum", 8000, std::vector<float>(8000, 0.1f));
  source.play();
  auto ad = InterstitialAd::create(ads, "good");
  ad->loadAd({});
  world.seconds(1.1);
  ad->show();
  // One frame runs with the ad open before the clocks are read, so the values below are taken
  // while time is already held.
  world.frames(1);
  const double gameAtOpen = time.time();
  const double soundAtOpen = source.playbackTime();
  const double realAtOpen = time.realTime();
  // The game asks for slow motion while the ad is up: kept, but the clock still waits.
  time.setTimeScale(0.5f);
  world.seconds(5);
  EXPECT_EQ(time.time(), gameAtOpen);
  EXPECT_EQ(source.playbackTime(), soundAtOpen);
  EXPECT_GT(time.realTime(), realAtOpen + 4.9);
  EXPECT_EQ(time.timeScale(), 0.5f);

  ads.closeFullScreen();
  world.seconds(1);
  // One real second at the scale of 0.5 set during the ad adds half a second of game time. The
  // tolerance of 0.02 allows for about one frame at 60 per second.
  EXPECT_NEAR(time.time(), gameAtOpen + 0.5, 0.02);
  EXPECT_GT(source.playbackTime(), soundAtOpen);

  // A paused game (scale 0) stays paused after an ad closes.
  time.setTimeScale(0);
  auto second = InterstitialAd::create(ads, "good2");
  second->loadAd({});
  world.seconds(1.1);
  second->show();
  world.seconds(1);
  ads.closeFullScreen();
  world.seconds(1);
  // The hold is kept apart from the time scale, so closing the ad ends the hold without putting
  // the scale back to 1.
  EXPECT_EQ(time.timeScale(), 0.0f);
  EXPECT_FALSE(time.held());
}
