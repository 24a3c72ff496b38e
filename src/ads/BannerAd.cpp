/*
 * Holds at most one banner view and replaces it for each attempt. ShowAd starts at the first
 * identifier, and the failure handler calls LoadAd again for as long as nextAfterFailedLoad
 * allows. HideAd and onDestroy both end in dropView.
 */
#include "ads/BannerAd.h"

#include "ads/AdRules.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void BannerAd::ShowAd(platform::ads::AdPosition position, platform::ads::AdSize size) {
  // A successful load leaves AdLoading set, so moving or resizing a shown banner takes a HideAd
  // first.
  if (AdLoading) return;
  BannerSize = size;
  BannerPos = position;
  AdHideCalled = false;
  AdCount = 0;
  if (!adsRemoved()) LoadAd();
}

void BannerAd::dropView() {
  if (!AdView) return;
  AdView->OnBannerAdLoaded.clear();
  AdView->OnBannerAdLoadFailed.clear();
  AdView->destroy();
  AdView.reset();
}

void BannerAd::LoadAd() {
  Consent = storedConsent();
  AdLoading = true;
  dropView();
  // This overwrites BannerSize until the next ShowAd sets it again.
  if (TopBanner && AdCount == 2) BannerSize = platform::ads::AdSize::smartBanner();
  const std::string name = object().name();
  log(withIndex(name + " Loading with ID Number", AdCount));
  AdView = platform::ads::BannerView::create(ads(), currentId(), BannerSize, BannerPos);
  platform::Ref<BannerAd> self(this);
  // Keeps this view alive until loadAd returns: a failure raised inside that call can run LoadAd
  // again, which resets AdView.
  auto view = AdView;
  AdView->OnBannerAdLoadFailed.subscribe([self](const platform::ads::AdError&) {
    if (!self) return;
    const std::string n = self->object().name();
    if (self->nextAfterFailedLoad(n + " Failed to Load")) {
      self->LoadAd();
    } else if (self->AdView) {
      self->AdView->OnBannerAdLoadFailed.clear();
    }
  });
  AdView->OnBannerAdLoaded.subscribe([self] {
    if (!self) return;
    self->log(withIndex(self->object().name() + " Loaded with ID Number", self->AdCount));
    if (self->AdHideCalled) {
      // Hidden while it loaded: never displayed.
      self->AdLoading = false;
      self->dropView();
    }
  });
  AdView->loadAd(request());
}

void BannerAd::HideAd() {
  AdHideCalled = true;
  AdLoading = false;
  dropView();
}

void BannerAd::onDestroy() {
  dropView();
}

}  // namespace carpark
