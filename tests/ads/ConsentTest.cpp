// The consent screen: first launch yes and no, later launches, a later change, the
// loading phase and the scene that follows, and what the ads layer's switch says.
#include "AdsFixture.h"
#include "ads/UserConsentManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "state/Keys.h"

namespace {

struct ConsentScene {
  carpark::UserConsentManager* manager = nullptr;
};

}  // namespace

class ConsentTest : public adstest::AdsTest {
 protected:
  /// Loads a first scene holding the facade and the consent screen; "Next" follows it.
  carpark::UserConsentManager& start() {
    engine().setBuildList({"First", "Next"});
    engine().registerScene("Next", [](platform::Scene& s) { s.createObject("Menu"); });
    engine().registerScene("First", [this](platform::Scene&) {
      build();
      platform::Scene& s = scene();
      auto& o = s.createObject("Consent");
      manager = &o.addComponent<carpark::UserConsentManager>();
      manager->TermsPanel = &s.createObject("Terms");
      manager->TermsPanel->setActive(false);
      manager->car = &s.createObject("Car");
      manager->car->setActive(false);
      manager->bar = &s.createObject("Bar");
      manager->bar->setActive(false);
      manager->Background = &s.createObject("Background");
    });
    engine().loadSceneNow("First");
    frames(1);
    return *manager;
  }
  carpark::UserConsentManager* manager = nullptr;
};

TEST_F(ConsentTest, FirstLaunchYes) {
  auto& m = start();
  EXPECT_TRUE(m.TermsPanel->activeSelf());
  EXPECT_EQ(ads().initializeCount(), 0) << "nothing before the answer";
  m.OnClickYes();
  EXPECT_EQ(store().getInt(carpark::keys::kUserConsent), 1);
  EXPECT_EQ(store().getInt(carpark::keys::kTermsShown), 1);
  EXPECT_FALSE(m.TermsPanel->activeSelf());
  EXPECT_TRUE(m.car->activeSelf());
  EXPECT_EQ(world.log().count("***** Setting User Consent For Pellaro: True *****"), 1);
  EXPECT_TRUE(world.log().contains("user ConsentTrue"));
  EXPECT_EQ(ads().initializeCount(), 1);
  seconds(11.9);
  EXPECT_EQ(scene().name(), "First");
  EXPECT_EQ(ads().mediationConsent(), true);
  seconds(0.2);
  EXPECT_TRUE(rig.facade->TopBannerCalled) << "the ads of the loading phase at 12 s";
  EXPECT_TRUE(rig.facade->AdShown);
  // The app-open ad (2 s here) holds the game's clock, and the loading phase with it.
  seconds(4.5);
  EXPECT_EQ(scene().name(), "First");
  seconds(0.6);
  EXPECT_EQ(scene().name(), "Next");
  EXPECT_EQ(carpark::AdsManagerWrapper::Instance, rig.facade) << "the facade lives on";
}

TEST_F(ConsentTest, FirstLaunchNoReachesTheAdapterAsNo) {
  auto& m = start();
  m.userConsent = true;
  m.OnClickNo();
  EXPECT_EQ(store().getInt(carpark::keys::kUserConsent), 0);
  EXPECT_EQ(store().getInt(carpark::keys::kTermsShown), 1);
  EXPECT_FALSE(m.userConsent);
  EXPECT_EQ(ads().mediationConsent(), false);
  EXPECT_EQ(ads().initializeCount(), 0) << "the menu initializes later";
  EXPECT_FALSE(world.log().contains("Setting User Consent"));
  seconds(12.1);
  EXPECT_FALSE(rig.facade->AdShown) << "not ready: the app-open request does nothing";
  seconds(3);
  EXPECT_EQ(scene().name(), "Next");
  // The menu's initialization later tells the adapter the stored no, not a yes.
  rig.facade->initialize(true);
  seconds(1.5);
  EXPECT_EQ(ads().mediationConsent(), false);
}

TEST_F(ConsentTest, RelaunchReusesTheStoredAnswer) {
  for (int answer : {0, 1}) {
    store().setInt(carpark::keys::kTermsShown, 1);
    store().setInt(carpark::keys::kUserConsent, answer);
    auto& m = start();
    EXPECT_FALSE(m.TermsPanel->activeSelf()) << answer;
    EXPECT_EQ(m.userConsent, answer == 1);
    EXPECT_TRUE(world.log().contains(std::string("Pellaro: ") + (answer ? "True" : "False")));
    EXPECT_EQ(ads().mediationConsent(), answer == 1);
    seconds(1.5);
    EXPECT_TRUE(rig.facade->InitSucceded) << "initialized with either answer";
    EXPECT_EQ(ads().mediationConsent(), answer == 1);
    seconds(14 + 2);  // and the 2 s of the app-open ad, under which the clock stands
    EXPECT_EQ(scene().name(), "Next");
    // Start over for the next answer: the facade goes with its scene.
    scene().destroy(*scene().find("AdsManager"));
    frames(1);
    world.log().clear();
  }
}

TEST_F(ConsentTest, ALaterChangeInAnotherSceneReachesTheAdapterWithoutASceneChange) {
  store().setInt(carpark::keys::kTermsShown, 1);
  store().setInt(carpark::keys::kUserConsent, 1);
  start();
  seconds(15.1 + 2);  // the app-open ad at 12 s holds the clock for its 2 s
  ASSERT_EQ(scene().name(), "Next");
  auto& later = scene().createObject("Settings").addComponent<carpark::UserConsentManager>();
  auto& background = scene().createObject("Background");
  later.Background = &background;
  frames(1);
  EXPECT_FALSE(background.activeSelf());
  later.OnClickNo();
  EXPECT_EQ(ads().mediationConsent(), false);
  EXPECT_EQ(store().getInt(carpark::keys::kUserConsent), 0);
  seconds(20);
  EXPECT_EQ(scene().name(), "Next");
  later.OnClickYes();
  EXPECT_EQ(ads().mediationConsent(), true);
}
