#include "ads/Interstitial.h"

#include "ads/AdRules.h"

namespace carpark {

void Interstitial::release(std::shared_ptr<platform::ads::InterstitialAd>& ad) {
  if (!ad) return;
  if (ad->isShowing()) {
    // Still on screen: it stays until the player dismisses it, then goes, once.
    if (onScreen_) onScreen_->destroy();
    onScreen_ = std::move(ad);
    onScreen_->OnAdLoaded.clear();
    onScreen_->OnAdFailedToLoad.clear();
    onScreen_->OnAdClosed.clear();
    platform::Ref<Interstitial> self(this);
    onScreen_->OnAdClosed.subscribe([self] {
      // The ads layer holds the ad while this runs; dropping our share frees it after.
      if (self) self->onScreen_.reset();
    });
    return;
  }
  ad->destroy();
  ad.reset();
}

void Interstitial::LoadAd() {
  Consent = storedConsent();
  AdLoading = true;
  release(AdView);
  log(withIndex("Inter Loading with ID Number", AdCount));
  AdView = platform::ads::InterstitialAd::create(ads(), currentId());
  // Handlers first: a request the ads layer rejects fails inside loadAd.
  platform::Ref<Interstitial> self(this);
  AdView->OnAdClosed.subscribe([self] {
    if (self) self->AdClosed();
  });
  AdView->OnAdFailedToLoad.subscribe([self](const platform::ads::AdError&) {
    if (!self) return;
    if (self->nextAfterFailedLoad("Inter Failed to Load")) self->LoadAd();
  });
  AdView->OnAdLoaded.subscribe([self] {
    if (self) self->log(withIndex("Inter Loaded with ID Number", self->AdCount));
  });
  AdView->loadAd(request());
}

bool Interstitial::isAdAvailable() {
  if (AdView && AdView->isLoaded()) return true;
  if (!AdLoading) LoadAd();
  return false;
}

void Interstitial::ShowAd() {
  if (adsRemoved()) return;
  log("Inter Show Called");
  if (isAdAvailable()) {
    markAdShown();
    AdView->show();
  }
}

void Interstitial::AdClosed() {
  AdLoading = false;
  // Destroyed now, freed once the ads layer has finished raising this event.
  if (AdView) AdView->destroy();
  AdView.reset();
  AdCount = 0;
  LoadAd();
}

void Interstitial::onDestroy() {
  if (AdView) AdView->destroy();
  if (onScreen_) onScreen_->destroy();
}

}  // namespace carpark
