#include "ads/AdsManagerWrapper.h"

#include "ads/AppOpen.h"
#include "ads/BannerAd.h"
#include "ads/Interstitial.h"
#include "ads/Rewarded.h"
#include "ads/RewardedInterPanel.h"
#include "ads/RewardedInterstitial.h"
#include "ads/Wallet.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/Balance.h"
#include "state/Keys.h"

namespace carpark {

AdsManagerWrapper* AdsManagerWrapper::Instance = nullptr;

void AdsManagerWrapper::onCreate() {
  if (Instance && Instance != this) {
    // A later scene's facade: the first one (with its units) stays the only one.
    duplicate_ = true;
    scene().destroy(object());
    return;
  }
  Instance = this;
  // Installed now, outside any module's step, rather than at the first request.
  platform::ads::MobileAds::of(engine());
  platform::SceneObject* root = &object();
  while (root->parent()) root = root->parent();
  scene().keepAcrossLoads(*root);
}

void AdsManagerWrapper::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool AdsManagerWrapper::adsAllowed() const {
  auto* store = engine().find<platform::PreferenceStore>();
  return !store || store->getInt(keys::kRemoveAds) != kAgreed;
}

void AdsManagerWrapper::initialize(bool) {
  Log("Init Called");
  platform::ads::MobileAds& ads = platform::ads::MobileAds::of(engine());
  platform::Ref<AdsManagerWrapper> self(this);
  ads.initialize([self](const platform::ads::AdapterStatusMap& adapters) {
    if (!self) return;
    for (const auto& [name, state] : adapters) {
      if (state == 0) platform::logInfo("Adapter: " + name + " not ready.");
      if (state == 1) platform::logInfo("Adapter: " + name + " is initialized.");
    }
    self->stopRoutine("InitRoutine");
    self->startRoutine(self->InitRoutine(), "InitRoutine");
  });
  if (!testDeviceIds.empty()) ads.setRequestConfiguration({testDeviceIds});
}

platform::Routine AdsManagerWrapper::InitRoutine() {
  Log("Init Success");
  // The adapter hears the player's stored answer, not a blanket yes.
  auto* store = engine().find<platform::PreferenceStore>();
  consentChanged(store && store->getInt(keys::kUserConsent) != 0);
  if (_inter) _inter->LoadAd();
  co_await platform::WaitSeconds(0.2);
  co_await platform::WaitSeconds(0.2);
  if (_rewardInter) _rewardInter->LoadAd();
  co_await platform::WaitSeconds(0.2);
  if (_appOpen) _appOpen->LoadAd();
  InitSucceded = true;
}

void AdsManagerWrapper::consentChanged(bool consent) {
  platform::ads::MobileAds::of(engine()).setMediationConsent(consent);
}

void AdsManagerWrapper::ShowInterstitial() {
  if (!ready() || !adsAllowed() || !_inter) return;
  _inter->ShowAd();
}

void AdsManagerWrapper::ShowCpinterstitial() {
  if (!ready() || !adsAllowed() || !_cp) return;
  _cp->ShowAd();
}

bool AdsManagerWrapper::IsInterstitialAvailable() {
  if (!ready() || !adsAllowed() || !_inter) return false;
  return _inter->isAdAvailable();
}

void AdsManagerWrapper::ShowRewardedVideo(Action _Reward) {
  if (!ready() || !adsAllowed() || !_rewarded) return;
  _rewarded->ShowAd(std::move(_Reward));
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
  if (!ready() || !adsAllowed() || !_rewarded) return false;
  return _rewarded->isAdAvailable();
}

void AdsManagerWrapper::ShowRewardedInterStitial(Action _Reward) {
  if (!ready() || !adsAllowed() || !_rewardInter) return;
  _rewardInter->ShowAd(std::move(_Reward));
}

void AdsManagerWrapper::ShowRewardedInterStitialHandler(Action Reward, const std::string& msg,
                                                        bool NoThanksAd) {
  // With ads removed, or before the ads layer is up, the offer would only count down to
  // nothing: it opens only when its ad is ready to show.
  if (!ready() || !adsAllowed()) return;
  if (_rewardInter && _rewardInter->IsAdAvailable() && RewardPanel) {
    RewardPanel->Reward = std::move(Reward);
    if (RewardPanel->RewardMsg) RewardPanel->RewardMsg->text = msg;
    RewardPanel->NothankAd = NoThanksAd;
    RewardPanel->object().setActive(true);
    return;
  }
  if (NoThanksAd && _inter) _inter->ShowAd();
}

void AdsManagerWrapper::giveReward() {
  auto* store = engine().find<platform::PreferenceStore>();
  if (!store) return;
  addToStored(*store, keys::kCoins, 100);
  // A wallet on screen keeps the balance in memory and writes it back on its next spend;
  // it must hear of the reward too, or that spend would take it away again.
  creditLiveWallet(engine(), keys::kCoins, 100);
}

void AdsManagerWrapper::ShowBanner(platform::ads::AdPosition position, platform::ads::AdSize size) {
  if (TopBannerCalled) return;
  TopBannerCalled = true;
  if (_banner) _banner->ShowAd(position, size);
}

// Hides are never gated: a banner asked for before readiness must still go away.
void AdsManagerWrapper::HideBanner() {
  if (_banner) _banner->HideAd();
}

void AdsManagerWrapper::ShowRectBanner(platform::ads::AdPosition position,
                                       platform::ads::AdSize size) {
  if (!ready() || !adsAllowed() || !_rectBanner) return;
  _rectBanner->ShowAd(position, size);
}

void AdsManagerWrapper::HideRectBanner() {
  if (_rectBanner) _rectBanner->HideAd();
}

void AdsManagerWrapper::ShowAppOpen() {
  if (!ready() || !adsAllowed() || !_appOpen) return;
  _appOpen->ShowAd();
  AdShown = true;
}

void AdsManagerWrapper::Log(const std::string& text) {
  if (_log) _log->text = text;
  // Also in the platform log, so a run's report shows the order of what happened.
  platform::logInfo("ads: " + text);
}

}  // namespace carpark
