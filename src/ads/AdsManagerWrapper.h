// The ad facade: the one way every screen of the game asks for an advertisement. One
// instance survives scene loads and is reached through `Instance` (null when no scene has
// made one, so callers test it). Show requests are fire-and-forget: the caller never
// waits for or reads the outcome, except the coin rewards passed as actions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/BannerLayout.h"
#include "platform/core/Component.h"

namespace carpark {

class AdsManagerWrapper : public platform::Component {
 public:
  using Action = std::function<void()>;

  /// The surviving facade, or null.
  static AdsManagerWrapper* Instance;

  /// Ready: set once the start-up loads have been requested, never cleared.
  bool InitSucceded = false;
  /// A full-screen ad was requested since the application last came back.
  bool AdShown = false;
  /// The reward message callers pass to the rewarded-interstitial offer.
  std::string msgrewardTxt;
  std::vector<std::string> testDeviceIds;
  bool TopBannerCalled = false;

  void initialize(bool agree);
  void ShowInterstitial();
  void ShowCpinterstitial();
  bool IsInterstitialAvailable();
  void ShowRewardedVideo(Action _Reward);
  bool IsRewardedVideoAvailable();
  void ShowRewardedInterStitial(Action _Reward);
  void ShowRewardedInterStitialHandler(Action Reward, const std::string& msg, bool NoThanksAd);
  /// Adds 100 to the stored coins.
  void giveReward();
  void ShowBanner(platform::ads::AdPosition position, platform::ads::AdSize size);
  void HideBanner();
  void ShowRectBanner(platform::ads::AdPosition position, platform::ads::AdSize size);
  void HideRectBanner();
  void ShowAppOpen();
  /// Replaces the on-screen diagnostic line (when the scene wires one).
  void Log(const std::string& text);

  void onCreate() override;
  void onDestroy() override;
};

}  // namespace carpark
