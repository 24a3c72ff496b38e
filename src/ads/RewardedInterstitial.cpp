/*
 * Holds up to two ads: AdView is loaded and waiting, onScreen_ is the one being shown. LoadAd
 * fills AdView through a callback, ShowAd moves it to onScreen_ and requests a successor, and the
 * earned reward only sets a flag that onFrame turns into the call of RewardHandle.
 */
#include "ads/RewardedInterstitial.h"

#include "ads/AdRules.h"

namespace carpark {

void RewardedInterstitial::LoadAd() {
  if (AdView) AdView->destroy();
  AdView.reset();
  AdLoading = true;
  log(withIndex("RewardInterStitial Loading ID Number", AdCount));
  // Only the newest load may deliver: an older callback arriving late is dropped.
  const uint64_t load = ++load_;
  platform::Ref<RewardedInterstitial> self(this);
  platform::ads::RewardedInterstitialAd::load(
      ads(), currentId(), request(),
      [self, load](std::shared_ptr<platform::ads::RewardedInterstitialAd> ad,
                   const platform::ads::AdError*) {
        if (!self || self->load_ != load) {
          if (ad) ad->destroy();
          return;
        }
        if (ad) {
          self->AdView = std::move(ad);
          return;
        }
        if (self->nextAfterFailedLoad("RewardInterStitial Failed to Load")) self->LoadAd();
      });
}

bool RewardedInterstitial::IsAdAvailable() {
  if (AdView) return true;
  if (!AdLoading) LoadAd();
  return false;
}

void RewardedInterstitial::ShowAd(Action _Reward) {
  if (!AdView) {
    if (!AdLoading) LoadAd();
    return;
  }
  markAdShown();
  RewardHandle = std::move(_Reward);
  log("RewardInterStitial Showed");
  AdLoading = false;
  if (onScreen_) onScreen_->destroy();
  // Moved out before LoadAd runs below, because LoadAd destroys whatever AdView holds.
  onScreen_ = std::move(AdView);
  platform::Ref<RewardedInterstitial> self(this);
  onScreen_->OnAdClosed.subscribe([self] {
    if (self) self->onScreen_.reset();
  });
  onScreen_->show([self](const platform::ads::Reward&) {
    if (self) self->isRewarded = true;
  });
  // The next request starts again from index 0 of the identifier list.
  AdCount = 0;
  LoadAd();
}

void RewardedInterstitial::onFrame() {
  if (!isRewarded) return;
  isRewarded = false;
  if (RewardHandle) RewardHandle();
}

void RewardedInterstitial::onDestroy() {
  // A load still running now finds a different number, so its callback destroys the ad instead of
  // storing it.
  ++load_;
  if (AdView) AdView->destroy();
  if (onScreen_) onScreen_->destroy();
}

}  // namespace carpark
