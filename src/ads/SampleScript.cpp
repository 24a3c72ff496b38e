/*
 * Passes every call on to the ads facade, which is looked up anew each time and never stored here.
 * Without a facade the call does nothing.
 */
#include "ads/SampleScript.h"

#include "ads/AdsManagerWrapper.h"

namespace carpark {

namespace {
// May return null, so each caller tests the result before using it.
AdsManagerWrapper* facade() {
  return AdsManagerWrapper::Instance;
}
}  // namespace

void SampleScript::initialize(bool agree) {
  if (auto* f = facade()) f->initialize(agree);
}
void SampleScript::ShowInterstitial() {
  if (auto* f = facade()) f->ShowInterstitial();
}
void SampleScript::ShowRewardedVideo() {
  // No reward action is handed over, so a video started from here has no callback of this class to
  // run.
  if (auto* f = facade()) f->ShowRewardedVideo(nullptr);
}
void SampleScript::ShowRewardedInter() {
  if (auto* f = facade()) f->ShowRewardedInterStitialHandler(nullptr, "", true);
}
void SampleScript::ShowSmartBanner() {
  if (auto* f = facade())
    f->ShowBanner(platform::ads::AdPosition::Top, platform::ads::AdSize::smartBanner());
}
void SampleScript::ShowRectBanner() {
  if (auto* f = facade())
    f->ShowRectBanner(platform::ads::AdPosition::BottomRight,
                      platform::ads::AdSize::mediumRectangle());
}
void SampleScript::HideRectBanner() {
  if (auto* f = facade()) f->HideRectBanner();
}
void SampleScript::HideBanner() {
  if (auto* f = facade()) f->HideBanner();
}
void SampleScript::ShowAppOpen() {
  if (auto* f = facade()) f->ShowAppOpen();
}

}  // namespace carpark
