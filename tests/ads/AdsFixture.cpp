/*
 * Builds the ad facade with its units on a simulated network, so that tests move ads along by
 * stepping the engine's clock. The constructor provides the store and the network first; build()
 * then creates and wires the objects, and initialize() needs it to have run because it works
 * through rig.facade. The network settings live in one member that unit() extends, before or after
 * build().
 */
#include "AdsFixture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace adstest {

AdsTest::AdsTest() {
  store_ = &engine().provide(platform::PreferenceStore::inMemory());
  ads_ = &platform::ads::MobileAds::of(engine());
  net_.initSeconds = 0.1;
  net_.adapters = {{"TestAdapter", 1}};
  net_.showSeconds = 2;
  net_.rewardSeconds = 3;
  net_.defaults = {platform::ads::Outcome::Fill, 0.5};
  ads_->setTestNetwork(net_);
  // These times are static and outlive the engine of one test. They are cleared here and again in
  // the destructor, so no ad delay carries over from one test to the next.
  carpark::AppOpen::Time1ForAds.reset();
  carpark::RemoteValues::Time1ForAds.reset();
}

AdsTest::~AdsTest() {
  carpark::AppOpen::Time1ForAds.reset();
  carpark::RemoteValues::Time1ForAds.reset();
}

void AdsTest::unit(const std::string& id, platform::ads::Outcome outcome, double after) {
  // The settings of earlier calls stay in net_, so handing it over again changes this identifier
  // alone.
  net_.units[id] = {outcome, after};
  ads_->setTestNetwork(net_);
}

AdsRig& AdsTest::build() {
  platform::Scene& s = scene();
  rig.root = &s.createObject("AdsManager");
  auto ids = [](const std::string& p) {
    return std::vector<std::string>{p + "-0", p + "-1", p + "-2"};
  };
  auto child = [&](const char* name) -> platform::SceneObject& {
    return s.createObject(name, rig.root);
  };
  rig.inter = &child("Inter").addComponent<carpark::Interstitial>();
  rig.inter->AdUnitID = ids("inter");
  rig.rewarded = &child("Rewarded").addComponent<carpark::Rewarded>();
  rig.rewarded->AdUnitID = ids("rewarded");
  rig.banner = &child("TopBanner").addComponent<carpark::BannerAd>();
  rig.banner->AdUnitID = ids("top");
  rig.banner->TopBanner = true;
  rig.rect = &child("RectBanner").addComponent<carpark::BannerAd>();
  rig.rect->AdUnitID = ids("rect");
  rig.appOpen = &child("AppOpen").addComponent<carpark::AppOpen>();
  rig.appOpen->AdUnitID = ids("open");
  rig.cp = &child("CpInter").addComponent<carpark::Interstitial>();
  // The one unit with a single identifier; the "AdIds" document has no list for it.
  rig.cp->AdUnitID = {"cp-0"};
  rig.rewardInter = &child("RewardInter").addComponent<carpark::RewardedInterstitial>();
  rig.rewardInter->AdUnitID = ids("ri");
  platform::SceneObject& panel = child("RewardPanel");
  rig.panelMsg = &s.createObject("Msg", &panel).addComponent<platform::Text>();
  rig.panelReward = &s.createObject("RewardMsg", &panel).addComponent<platform::Text>();
  rig.panel = &panel.addComponent<carpark::RewardedInterPanel>();
  rig.panel->msg = rig.panelMsg;
  rig.panel->RewardMsg = rig.panelReward;
  panel.setActive(false);
  rig.facade = &rig.root->addComponent<carpark::AdsManagerWrapper>();
  rig.facade->_inter = rig.inter;
  rig.facade->_rewarded = rig.rewarded;
  rig.facade->_banner = rig.banner;
  rig.facade->_rectBanner = rig.rect;
  rig.facade->_appOpen = rig.appOpen;
  rig.facade->_cp = rig.cp;
  rig.facade->_rewardInter = rig.rewardInter;
  rig.facade->RewardPanel = rig.panel;
  frames(1);
  return rig;
}

void AdsTest::initialize(bool agree) {
  rig.facade->initialize(agree);
  seconds(1.5);  // initialized, the start-up loads requested and filled
  // A failed ASSERT leaves only this helper, and the calling test runs on.
  ASSERT_TRUE(rig.facade->InitSucceded);
}

std::vector<std::string> AdsTest::adLines() {
  std::vector<std::string> out;
  // Only a prefix at position 0 counts; "ads: " is five characters, hence the substr(5).
  for (const auto& l : world.log().lines())
    if (l.text.rfind("ads: ", 0) == 0) out.push_back(l.text.substr(5));
  return out;
}

}  // namespace adstest
