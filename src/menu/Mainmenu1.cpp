#include "menu/Mainmenu1.h"

#include <algorithm>
#include <string>

#include "ads/AdsManagerWrapper.h"
#include "menu/MenuPanels.h"
#include "menu/MenuRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Balance.h"
#include "state/Keys.h"

namespace carpark {

using namespace menu;

Mainmenu1* Mainmenu1::instance = nullptr;

namespace {

/// The gameplay scene of this menu.
constexpr const char* kModeScene = "Scene2";
/// Seconds between choosing a level and its scene loading.
constexpr double kGameplayDelay = 2.8;
/// Seconds the loading screen stays before the main menu shows.
constexpr double kSplashDelay = 5.0;

void play(const platform::Ref<platform::AudioSource>& source) {
  if (source) source->play();
}
void stop(const platform::Ref<platform::AudioSource>& source) {
  if (source) source->stop();
}

}  // namespace

void Mainmenu1::onCreate() {
  instance = this;
}

void Mainmenu1::onDestroy() {
  if (instance == this) instance = nullptr;
}

void Mainmenu1::onStart() {
  if (auto* ads = AdsManagerWrapper::Instance) ads->initialize(true);
  platform::PreferenceStore* store = preferences(engine());
  RewardCoin = store ? store->getInt(keys::kCoin) : 0;
  engine().time().setTimeScale(1.0f);
  if (store && !store->hasKey(keys::kNoticePanel)) store->setInt(keys::kNoticePanel, 0);
  if (store && store->getInt(keys::kNoticePanel) == kAgreed) Offpanel();

  // The night lot's own unlocked count ("NightLevelNum", levels 0 .. n-1 playable) counts
  // as n - 1 completed, so a save whose passes predate "LevelComplate" keeps its levels.
  const int nightUnlocked = store ? store->getInt(keys::night(keys::kLevelNum)) : 0;
  const int completed =
      std::max(store ? store->getInt(keys::kLevelComplete) : 0, nightUnlocked - 1);
  platform::logInfo("Value Gain in Unlocking Script");
  const int unlocks = modeMenuUnlocks(completed, static_cast<int>(LevelButton.size()),
                                      static_cast<int>(Lockimg.size()));
  for (int i = 0; i < unlocks; ++i) {
    if (auto& button = LevelButton[static_cast<size_t>(i) + 1]) button->interactable = true;
    showPanel(Lockimg[static_cast<size_t>(i)], false);
  }
}

void Mainmenu1::onFrame() {
  Currentfillamount =
      loadingFill(Currentfillamount, Targetfillloading, LoadingfillSpeed, time().deltaTime());
  if (LoadingFillimage)
    if (auto* image = LoadingFillimage->getComponent<platform::Image>())
      image->setFillAmount(loadingFraction(Currentfillamount, Targetfillloading));
  if (Cointext) Cointext->text = std::to_string(RewardCoin);
}

void Mainmenu1::Playbutton() {
  if (auto* ads = AdsManagerWrapper::Instance) ads->ShowInterstitial();
  showPanel(Modeselectionpanel, true);
  showPanel(mainmenu, false);
}

void Mainmenu1::TimeAttackMode() {
  showPanel(Level_Selection, false);
  showPanel(Modeselectionpanel, false);
}

void Mainmenu1::carSelections() {
  showPanel(CarSelection_panel, true);
  showPanel(CarSelection, true);
}

void Mainmenu1::Backcarselection() {
  showPanel(Level_Selection, false);
  showPanel(CarSelection_panel, true);
  showPanel(CarSelection, true);
}

void Mainmenu1::Backmodeelection() {
  showPanel(Modeselectionpanel, true);
  showPanel(CarSelection_panel, false);
  showPanel(CarSelection, false);
}

void Mainmenu1::CarselectionMusicON() {
  play(CarSelectionsound);
  stop(BG_Music);
}

void Mainmenu1::CarselectionMusicOff() {
  stop(CarSelectionsound);
  play(BG_Music);
}

void Mainmenu1::buttonsound() {
  play(Tapsound);
}

void Mainmenu1::Bgmusic() {
  play(BG_Music);
}

void Mainmenu1::Enablegameplay(int index) {
  if (auto* ads = AdsManagerWrapper::Instance) ads->ShowInterstitial();
  LevelNo = index;
  platform::logInfo("mainmenu -- Level No Index value Set");
  // A pending call dies with the menu, so leaving the scene first loads nothing.
  callLater("Gameplayload", kGameplayDelay, [this] { Gameplayload(); });
  loadingscreen();
}

void Mainmenu1::loadingscreen() {
  showPanel(Loadingpanel, true);
  showPanel(Level_Selection, false);
}

void Mainmenu1::Gameplayload() {
  // The night lot's layouts are chosen by "LevelID", as the garage's level selection does;
  // stored only now, so a menu left during the delay changes nothing.
  if (LevelNo >= 0)
    if (auto* store = preferences(engine())) store->setInt(keys::kLevelId, LevelNo);
  engine().loadScene(kModeScene);
}

void Mainmenu1::Exitpanel() {
  auto* ads = AdsManagerWrapper::Instance;
  if (ads)
    ads->ShowRectBanner(platform::ads::AdPosition::BottomRight,
                        platform::ads::AdSize::mediumRectangle());
  showPanel(ExitPanel, true);
  if ((ads = AdsManagerWrapper::Instance)) ads->ShowInterstitial();
}

void Mainmenu1::ExitpanelOff() {
  showPanel(ExitPanel, false);
  if (auto* ads = AdsManagerWrapper::Instance) {
    ads->HideBanner();
    // The exit panel's own banner would otherwise stay over the menu after a cancel.
    ads->HideRectBanner();
  }
}

void Mainmenu1::Exitgame() {
  engine().quit();
  platform::logInfo("Game EXIT");
}

void Mainmenu1::Rateus() {
  openLink(engine(), rateUrl);
}
void Mainmenu1::privacy() {
  openLink(engine(), privacyUrl);
}
void Mainmenu1::Moregames() {
  openLink(engine(), moreGamesUrl);
}

void Mainmenu1::RewardedAd() {
  auto* ads = AdsManagerWrapper::Instance;
  if (!ads) return;
  // The reward may come after this menu is gone; it then finds no menu and changes nothing.
  ads->ShowRewardedVideo([] {
    if (Mainmenu1::instance) Mainmenu1::instance->GiveCoins();
  });
}

void Mainmenu1::GiveCoins() {
  RewardCoin = saturatingAdd(RewardCoin, 100);
  if (auto* store = preferences(engine())) store->setInt(keys::kCoin, RewardCoin);
}

void Mainmenu1::SetInt() {
  platform::PreferenceStore* store = preferences(engine());
  if (store && store->getInt(keys::kNoticePanel) != 0) return;
  if (store) store->setInt(keys::kNoticePanel, kAgreed);
  showPanel(Loadingpanel, true);
  showPanel(noticepanel, false);
  callLater("Splashscreen", kSplashDelay, [this] { Splashscreen(); });
}

void Mainmenu1::Offpanel() {
  showPanel(noticepanel, false);
  showPanel(mainmenu, false);
  showPanel(Modeselectionpanel, false);
  showPanel(Level_Selection, false);
  showPanel(Loadingpanel, true);
  callLater("Splashscreen", kSplashDelay, [this] { Splashscreen(); });
  play(BG_Music);
}

void Mainmenu1::Splashscreen() {
  showPanel(Loadingpanel, false);
  showPanel(mainmenu, true);
  showPanel(Modeselectionpanel, false);
}

}  // namespace carpark
