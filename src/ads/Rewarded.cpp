#include "ads/Rewarded.h"

#include "ads/AdRules.h"

namespace carpark {

void Rewarded::release(std::shared_ptr<platform::ads::RewardedAd>& ad) {
  if (!ad) return;
  ad->OnAdLoaded.clear();
  ad->OnAdFailedToLoad.clear();
  if (ad->isShowing()) {
    // Kept (with its reward) until the player dismisses it.
    if (onScreen_) onScreen_->destroy();
    onScreen_ = std::move(ad);
    onScreen_->OnAdClosed.clear();
    platform::Ref<Rewarded> self(this);
    onScreen_->OnAdClosed.subscribe([self] {
      if (self) self->onScreen_.reset();
    });
    return;
  }
  ad->destroy();
  ad.reset();
}

void Rewarded::LoadAd() {
  Consent = storedConsent();
  AdLoading = true;
  release(AdView);
  log(withIndex("Rewarded Loading with ID Number", AdCount));
  AdView = platform::ads::RewardedAd::create(ads(), currentId());
  platform::Ref<Rewarded> self(this);
  AdView->OnAdClosed.subscribe([self] {
    if (!self) return;
    self->AdCount = 0;
    self->AdLoading = false;
    self->LoadAd();
  });
  AdView->OnAdFailedToLoad.subscribe([self](const platform::ads::AdError&) {
    if (!self) return;
    if (self->nextAfterFailedLoad("Rewarded Failed to Load")) self->LoadAd();
  });
  AdView->OnAdLoaded.subscribe([self] {
    if (self) self->log(withIndex("Rewarded Loaded with ID Number", self->AdCount));
  });
  AdView->OnUserEarnedReward.subscribe([self](const platform::ads::Reward&) {
    // Only the flag: the action runs from the per-frame check, on the main thread.
    if (self) self->isRewarded = true;
  });
  AdView->loadAd(request());
}

bool Rewarded::isAdAvailable() {
  if (AdView && AdView->isLoaded()) return true;
  if (!AdLoading) LoadAd();
  return false;
}

void Rewarded::ShowAd(Action _Reward) {
  isRewarded = false;
  log("Rewarded Show Called");
  if (isAdAvailable()) {
    markAdShown();
    RewardHandle = std::move(_Reward);
    AdView->show();
  }
}

void Rewarded::onFrame() {
  if (!isRewarded) return;
  // Cleared before the call, so a reward action that throws or shows again pays once.
  isRewarded = false;
  if (RewardHandle) RewardHandle();
}

void Rewarded::onDestroy() {
  if (AdView) AdView->destroy();
  if (onScreen_) onScreen_->destroy();
}

}  // namespace carpark
