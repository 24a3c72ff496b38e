// A headless engine with an in-memory store, the ads layer on a test network the test sets,
// and the ad facade with its seven units and offer panel built in code, as the facade
// template holds them. The facade's diagnostic lines are read back from the platform log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManagerWrapper.h"
#include "ads/AppOpen.h"
#include "ads/BannerAd.h"
#include "ads/Interstitial.h"
#include "ads/RemoteValues.h"
#include "ads/Rewarded.h"
#include "ads/RewardedInterPanel.h"
#include "ads/RewardedInterstitial.h"
#include "platform/ads/MobileAds.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace adstest {

struct AdsRig {
  platform::SceneObject* root = nullptr;
  carpark::AdsManagerWrapper* facade = nullptr;
  carpark::Interstitial* inter = nullptr;
  carpark::Rewarded* rewarded = nullptr;
  carpark::BannerAd* banner = nullptr;
  carpark::BannerAd* rect = nullptr;
  carpark::AppOpen* appOpen = nullptr;
  carpark::Interstitial* cp = nullptr;
  carpark::RewardedInterstitial* rewardInter = nullptr;
  carpark::RewardedInterPanel* panel = nullptr;
  platform::Text* panelMsg = nullptr;
  platform::Text* panelReward = nullptr;
};

class AdsTest : public ::testing::Test {
 protected:
  AdsTest();
  ~AdsTest() override;

  platform::Engine& engine() { return world.engine(); }
  platform::Scene& scene() { return engine().activeScene(); }
  platform::PreferenceStore& store() { return *store_; }
  platform::ads::MobileAds& ads() { return *ads_; }
  /// Identifiers fill after 0.5 s unless set here; the layer initializes in 0.1 s.
  void unit(const std::string& id, platform::ads::Outcome outcome, double after = 0.5);
  /// Builds the facade and its units; every unit's list is PREFIX-0, -1, -2.
  AdsRig& build();
  /// Runs the facade's initialization to readiness.
  void initialize(bool agree = true);
  void seconds(double s) { world.seconds(s); }
  void frames(int n = 1) { world.frames(n); }
  /// The facade's diagnostic lines since the last clear, oldest first.
  std::vector<std::string> adLines();
  void clearLines() { world.log().clear(); }

  testsupport::World world;
  AdsRig rig;

 private:
  platform::PreferenceStore* store_ = nullptr;
  platform::ads::MobileAds* ads_ = nullptr;
  platform::ads::TestNetwork net_;
};

}  // namespace adstest
