#include "ads/AdsManagerWrapper.h"

#include "platform/core/Log.h"

namespace carpark {

// Until the ad units exist, every request is only logged, so the screens can already make
// their calls where they belong.

AdsManagerWrapper* AdsManagerWrapper::Instance = nullptr;

void AdsManagerWrapper::onCreate() {
  if (Instance && Instance != this) return;
  Instance = this;
}

void AdsManagerWrapper::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdsManagerWrapper::initialize(bool) { Log("Init Called"); }
void AdsManagerWrapper::ShowInterstitial() { Log("ShowInterstitial"); }
void AdsManagerWrapper::ShowCpinterstitial() { Log("ShowCpinterstitial"); }
bool AdsManagerWrapper::IsInterstitialAvailable() { return false; }
void AdsManagerWrapper::ShowRewardedVideo(Action) { Log("ShowRewardedVideo"); }
bool AdsManagerWrapper::IsRewardedVideoAvailable() { return false; }
void AdsManagerWrapper::ShowRewardedInterStitial(Action) { Log("ShowRewardedInterStitial"); }
void AdsManagerWrapper::ShowRewardedInterStitialHandler(Action, const std::string&, bool) {
  Log("ShowRewardedInterStitialHandler");
}
void AdsManagerWrapper::giveReward() { Log("giveReward"); }
void AdsManagerWrapper::ShowBanner(platform::ads::AdPosition, platform::ads::AdSize) {
  if (TopBannerCalled) return;
  TopBannerCalled = true;
  Log("ShowBanner");
}
void AdsManagerWrapper::HideBanner() { Log("HideBanner"); }
void AdsManagerWrapper::ShowRectBanner(platform::ads::AdPosition, platform::ads::AdSize) {
  Log("ShowRectBanner");
}
void AdsManagerWrapper::HideRectBanner() { Log("HideRectBanner"); }
void AdsManagerWrapper::ShowAppOpen() {
  Log("ShowAppOpen");
  AdShown = true;
}
void AdsManagerWrapper::Log(const std::string& text) { platform::logInfo("ads: " + text); }

}  // namespace carpark
