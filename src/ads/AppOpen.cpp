#include "ads/AppOpen.h"

#include "ads/AdRules.h"
#include "ads/AdsManagerWrapper.h"
#include "platform/core/Time.h"

namespace carpark {

std::optional<double> AppOpen::Time1ForAds;

void AppOpen::LoadAd() {
  if (AdView) AdView->destroy();
  AdView.reset();
  AdLoading = true;
  log(withIndex("Open Ad Loading ID Number", AdCount));
  const uint64_t load = ++load_;
  platform::Ref<AppOpen> self(this);
  platform::ads::AppOpenAd::load(
      ads(), currentId(), platform::ads::ScreenOrientation::LandscapeLeft, request(),
      [self, load](std::shared_ptr<platform::ads::AppOpenAd> ad, const platform::ads::AdError*) {
        if (!self || self->load_ != load) {
          if (ad) ad->destroy();
          return;
        }
        if (ad) {
          self->log(withIndex("Open Ad Loaded ID Number", self->AdCount));
          self->AdView = std::move(ad);
          return;
        }
        if (self->nextAfterFailedLoad("App Open Failed to Load")) self->LoadAd();
      });
}

void AppOpen::ShowAd() {
  if (AdView) {
    log("Open Ad Showed");
    AdLoading = false;
    if (onScreen_) onScreen_->destroy();
    onScreen_ = std::move(AdView);
    platform::Ref<AppOpen> self(this);
    onScreen_->OnAdClosed.subscribe([self] {
      if (self) self->onScreen_.reset();
    });
    onScreen_->show();
  }
  if (!AdLoading) {
    AdCount = 0;
    LoadAd();
  }
}

bool AppOpen::isDealayCompleteForAds() const {
  return delayComplete(Time1ForAds, time().realTime(), kAppOpenDelaySeconds);
}

void AppOpen::setTime1ForAds() {
  Time1ForAds = time().realTime();
}

void AppOpen::onAppPause(bool paused) {
  if (paused) return;
  AdsManagerWrapper* facade = AdsManagerWrapper::Instance;
  if (!facade) return;
  // Read and cleared before anything shows, so this resume's own ad is what the flag
  // remembers for the next one.
  // The flag stands only for the resume that an ad's closing causes; an ad that closed long
  // ago (one that went by itself, say) must not cost the next real resume its ad.
  const platform::ads::MobileAds& layer = ads();
  const bool causedByAd = resumeCausedByAd(facade->AdShown, layer.fullScreen().has_value(),
                                           layer.lastFullScreenClose(), layer.now());
  const ResumeDecision d =
      decideResume(facade->InitSucceded, adsRemoved(), causedByAd, isDealayCompleteForAds());
  if (d.clearAdShown) facade->AdShown = false;
  if (d.show) {
    ShowAd();
    setTime1ForAds();
    // An app-open ad that came up is a full-screen ad like any other: the next resume
    // (however long it was held open) does not bring a second one straight after it.
    if (onScreen_ && onScreen_->isShowing()) facade->AdShown = true;
  }
}

void AppOpen::onDestroy() {
  ++load_;
  if (AdView) AdView->destroy();
  if (onScreen_) onScreen_->destroy();
}

}  // namespace carpark
