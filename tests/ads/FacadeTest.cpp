// The facade: one surviving instance, gates before readiness, the diagnostic line, what an
// initialization tells the ads layer, a coin reward reaching a wallet on screen, and an ad
// on screen outliving a reload of its unit.
#include "AdsFixture.h"
#include "game/GameSetup.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Registry.h"
#include "state/CoinWallet.h"
#include "state/Keys.h"

using platform::ads::AdFormat;

namespace {

// Stands in for the garage's wallet: the same registered name, fields and operation.
class FakeWallet : public platform::Component, public carpark::CoinWallet {
 public:
  int totalMoney = 0;
  // A reward reaches a wallet by this key, so a test can turn a wallet into a bystander by
  // changing it.
  std::string totalMoneyKey = "Coins";
  int shown = 0;
  const std::string& coinKey() const override { return totalMoneyKey; }
  // Changes the balance in memory only and leaves the store alone, so a test can tell the two
  // credits apart. The counter shows that one reward arrives once.
  void creditShown(int amount) override {
    totalMoney += amount;
    ++shown;
  }
};

}  // namespace

class FacadeTest : public adstest::AdsTest {};

// The next scene brings a facade of its own. The newcomer has to give way, object and all, while
// the first one is carried over although the scene it was built in is gone.
TEST_F(FacadeTest, ASecondFacadeRemovesItselfAndTheFirstSurvivesSceneLoads) {
  build();
  engine().registerScene("Next", [](platform::Scene& s) {
    s.createObject("Ads2").addComponent<carpark::AdsManagerWrapper>();
  });
  engine().loadScene("Next");
  frames(2);
  EXPECT_EQ(carpark::AdsManagerWrapper::Instance, rig.facade);
  EXPECT_EQ(scene().findComponents<carpark::AdsManagerWrapper>().size(), 1u);
  EXPECT_NE(scene().find("AdsManager"), nullptr);
  EXPECT_EQ(scene().find("Ads2"), nullptr);
}

TEST_F(FacadeTest, BeforeReadinessOnlyTheUngatedOperationsAct) {
  build();
  EXPECT_FALSE(rig.facade->IsInterstitialAvailable());
  EXPECT_FALSE(rig.facade->IsRewardedVideoAvailable());
  rig.facade->ShowInterstitial();
  rig.facade->ShowAppOpen();
  rig.facade->ShowRectBanner(platform::ads::AdPosition::BottomRight,
                             platform::ads::AdSize::mediumRectangle());
  EXPECT_TRUE(ads().loads().empty()) << "nothing was even loaded";
  EXPECT_FALSE(rig.facade->AdShown);
  // The offer too: asked again and again (a level selection's start button), it never opens
  // a countdown that could only end in nothing, nor loads behind the ads layer's back.
  for (int i = 0; i < 3; ++i) {
    // The rounds are 2 s apart, long enough for a load started by mistake to fill (0.5 s) and open
    // the panel in a later round.
    rig.facade->ShowRewardedInterStitialHandler(nullptr, "", true);
    seconds(2);
  }
  EXPECT_FALSE(rig.panel->object().activeSelf());
  EXPECT_TRUE(ads().loads().empty());
  EXPECT_FALSE(ads().fullScreen());
  // Once the layer is up and the offer's ad has loaded, the same call opens it.
  initialize(/*agree=*/false);
  // The facade is ready after initialize(); the extra time lets the offer's own ad finish loading,
  // since the panel opens only with an ad behind it.
  seconds(2);
  rig.facade->ShowRewardedInterStitialHandler(nullptr, "", true);
  EXPECT_TRUE(rig.panel->object().activeSelf());
  // The flag follows the stored consent, which this test never sets, and not the argument given to
  // initialize().
  EXPECT_TRUE(ads().loads().back().nonPersonalized) << "a no still gets ads, non-personalised";
}

TEST_F(FacadeTest, LogKeepsOnlyTheLatestMessage) {
  build();
  rig.facade->Log("one");  // no line wired: nothing on screen, nothing breaks
  auto& line = scene().createObject("Log").addComponent<platform::Text>();
  rig.facade->_log = &line;
  rig.facade->Log("first");
  rig.facade->Log("second");
  EXPECT_EQ(line.text, "second");
}

TEST_F(FacadeTest, InitializationTellsTheAdapterTheStoredAnswerAndPreloads) {
  build();
  rig.facade->initialize(true);  // the argument is not the answer: the store is
  seconds(1.5);
  EXPECT_EQ(ads().mediationConsent(), false);
  EXPECT_FALSE(ads().requestConfiguration()) << "no test devices, no configuration";
  // At least three, because other loads may follow. The order of the first three is fixed:
  // interstitial, rewarded interstitial, app-open.
  ASSERT_GE(ads().loads().size(), 3u);
  EXPECT_EQ(ads().loads()[0].adUnitId, "inter-0");
  EXPECT_EQ(ads().loads()[1].adUnitId, "ri-0");
  EXPECT_EQ(ads().loads()[2].adUnitId, "open-0");
  for (const auto& l : ads().loads()) EXPECT_TRUE(l.nonPersonalized) << "no consent";
  EXPECT_TRUE(world.log().contains("Adapter: TestAdapter is initialized."));

  // The second round reverses both inputs: the store now says yes and the argument says no. The
  // adapter must hear yes, which shows that the store decides.
  store().setInt(carpark::keys::kUserConsent, carpark::kAgreed);
  rig.facade->testDeviceIds = {"my-phone"};
  rig.facade->initialize(false);
  seconds(1.5);
  EXPECT_EQ(ads().mediationConsent(), true);
  EXPECT_EQ(ads().requestConfiguration()->testDeviceIds, std::vector<std::string>{"my-phone"});
  // Only the newest load is checked, because the list still holds the non-personalized ones of the
  // first round.
  EXPECT_FALSE(ads().loads().back().nonPersonalized);
  EXPECT_TRUE(rig.facade->InitSucceded);
}

TEST_F(FacadeTest, ACoinRewardAlsoCreditsAWalletOnScreen) {
  build();
  auto& wallet = scene().createObject("Wallet").addComponent<FakeWallet>();
  auto& other = scene().createObject("Other").addComponent<FakeWallet>();
  other.totalMoneyKey = "Gems";
  store().setInt(carpark::keys::kCoins, 1400);
  wallet.totalMoney = 1400;
  // The reward is 100 coins. The stored 1400 becomes 1500, and the wallet keyed "Coins" is
  // credited with the same 100, while the one keyed "Gems" stays at 0.
  rig.facade->giveReward();
  EXPECT_EQ(store().getInt(carpark::keys::kCoins), 1500);
  EXPECT_EQ(wallet.totalMoney, 1500) << "a later spend writes this back: it must hold the reward";
  EXPECT_EQ(wallet.shown, 1);
  EXPECT_EQ(other.totalMoney, 0);
}

TEST_F(FacadeTest, AnAdOnScreenStaysWhenItsUnitReloads) {
  // An interactive ad waits for closeFullScreen(). Otherwise the network would end it after its 2
  // s, and the check after the reload could not tell a kept ad from a lost one.
  ads().setInteractive(true);
  build();
  initialize();
  rig.facade->ShowInterstitial();
  ASSERT_TRUE(ads().fullScreen());
  EXPECT_TRUE(rig.facade->AdShown);
  rig.facade->initialize(true);  // a menu initializes again while the ad is up
  seconds(2);
  ASSERT_TRUE(ads().fullScreen()) << "kept until the player dismisses it";
  ads().closeFullScreen();
  seconds(1);
  EXPECT_FALSE(ads().fullScreen());
  // The interstitial that was shown is used up, so an available one must come from the second
  // initialization.
  EXPECT_TRUE(rig.inter->isAdAvailable()) << "the reload went on meanwhile";
}

// Uses a bare world and the game's own scene data instead of the fixture's rig, so the template's
// wiring is under test too.
TEST(FacadeScenes, TheTemplateInTwoScenesLeavesOneFacadeWithItsUnitsAndOverlay) {
  testsupport::World world;
  world.engine().provide(platform::PreferenceStore::inMemory());
  carpark::GameConfig config;
  carpark::setupSceneData(world.engine(), config);
  ASSERT_TRUE(world.engine().loadSceneNow("AdsTest"));
  world.frames(2);
  carpark::AdsManagerWrapper* first = carpark::AdsManagerWrapper::Instance;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(carpark::RemoteValues::Instance, nullptr);
  carpark::RemoteValues* remote = carpark::RemoteValues::Instance;
  // Loading the same scene again creates a second copy of the template next to the survivor. The
  // counts below show that the copy left with its units and its overlay, not just its facade
  // component.
  world.engine().loadScene("AdsTest");
  world.frames(3);
  platform::Scene& s = world.engine().activeScene();
  EXPECT_EQ(carpark::AdsManagerWrapper::Instance, first);
  EXPECT_EQ(carpark::RemoteValues::Instance, remote);
  EXPECT_EQ(s.findComponents<carpark::AdsManagerWrapper>(true).size(), 1u);
  EXPECT_EQ(s.findComponents<carpark::Interstitial>(true).size(), 2u) << "_inter and _cp";
  EXPECT_EQ(s.findComponents<carpark::RemoteValues>(true).size(), 1u);
  int canvases = 0;
  // Slots can be null, and an object marked for destruction may still be listed, so both are
  // skipped before counting.
  for (const auto& o : s.objects())
    if (o && !o->destroyPending() && o->name() == "AdsCanvas") ++canvases;
  EXPECT_EQ(canvases, 1);
  // The survivor still works in the new scene.
  first->initialize(true);
  world.seconds(1.5);
  EXPECT_TRUE(first->InitSucceded);
  first->ShowInterstitial();
  EXPECT_TRUE(platform::ads::MobileAds::of(world.engine()).fullScreen());
}

TEST(FacadeScenes, ACoinRewardInTheGarageReachesItsWallet) {
  testsupport::World world;
  auto& store = world.engine().provide(platform::PreferenceStore::inMemory());
  carpark::GameConfig config;
  carpark::setupSceneData(world.engine(), config);
  ASSERT_TRUE(world.engine().loadSceneNow("AdsTest"));
  world.frames(2);
  // The garage is entered from the ads scene because the facade used below is the one that
  // survives this load.
  world.engine().loadScene("Garage");
  world.frames(3);
  ASSERT_EQ(world.engine().activeScene().name(), "Garage");
  const auto* registry = world.engine().find<platform::Registry>();
  // The wallet's class is not included here, so its type and fields are reached by their
  // registered names.
  const platform::ComponentType* wallet = registry->find("T_Money");
  ASSERT_NE(wallet, nullptr);
  platform::Component* money = nullptr;
  for (platform::Component* c : world.engine().activeScene().components())
    if (c && registry->typeOf(*c) == wallet) money = c;
  ASSERT_NE(money, nullptr) << "the garage has its wallet";
  // The key is checked first: with another key the reward would pass this wallet by. The casts
  // here and below rely on the fields being registered as a string and an int.
  ASSERT_EQ(*static_cast<std::string*>(wallet->field("totalMoneyKey")->address(*money)), "Coins");
  // A reference into the live component, so reading it after the reward shows the new balance; the
  // copy in the next line keeps the old one.
  int& balance = *static_cast<int*>(wallet->field("totalMoney")->address(*money));
  const int before = balance;
  // Read apart from the wallet's balance, so the test does not assume that the two start equal;
  // each must grow by 100.
  const int stored = store.getInt(carpark::keys::kCoins);
  carpark::AdsManagerWrapper::Instance->giveReward();
  EXPECT_EQ(balance, before + 100);
  EXPECT_EQ(store.getInt(carpark::keys::kCoins), stored + 100);
}
