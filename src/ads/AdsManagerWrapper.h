// The ad facade: the one way every screen of the game asks for an advertisement. One
// instance survives scene loads and is reached through `Instance` (null when no scene has
// made one, so callers test it). Show requests are fire-and-forget: the caller never
// waits for or reads the outcome, except the coin rewards passed as actions.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): InitSucceded, ShowRewardedInterStitial, ShowRewardedInterStitialHandler,
// ShowCpinterstitial.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/BannerLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {

class Interstitial;
class Rewarded;
class BannerAd;
class AppOpen;
class RewardedInterstitial;
class RewardedInterPanel;

class AdsManagerWrapper : public platform::Component {
 public:
  using Action = std::function<void()>;

  /// The surviving facade, or null.
  static AdsManagerWrapper* Instance;

  platform::Ref<Interstitial> _inter;
  platform::Ref<Rewarded> _rewarded;
  platform::Ref<BannerAd> _banner;
  platform::Ref<BannerAd> _rectBanner;
  platform::Ref<AppOpen> _appOpen;
  /// The second interstitial, shown only by ShowCpinterstitial.
  platform::Ref<Interstitial> _cp;
  platform::Ref<RewardedInterstitial> _rewardInter;
  platform::Ref<RewardedInterPanel> RewardPanel;
  /// The optional on-screen diagnostic line.
  platform::Ref<platform::Text> _log;

  /// Ready: set once the start-up loads have been requested, never cleared.
  bool InitSucceded = false;
  /// A full-screen ad was requested since the application last came back.
  bool AdShown = false;
  /// The reward message callers pass to the rewarded-interstitial offer.
  std::string msgrewardTxt;
  std::vector<std::string> testDeviceIds;
  /// The anchored adaptive size for landscape at full width (the consent screen's banner).
  platform::ads::AdSize adaptiveSize = platform::ads::AdSize::anchoredAdaptiveLandscape(-1);
  bool TopBannerCalled = false;

  void initialize(bool agree);
  void ShowInterstitial();
  void ShowCpinterstitial();
  bool IsInterstitialAvailable();
  void ShowRewardedVideo(Action _Reward);
  bool IsRewardedVideoAvailable();
  void ShowRewardedInterStitial(Action _Reward);
  void ShowRewardedInterStitialHandler(Action Reward, const std::string& msg, bool NoThanksAd);
  /// Adds 100 to the stored coins (and to the balance of a wallet on screen).
  void giveReward();
  void ShowBanner(platform::ads::AdPosition position, platform::ads::AdSize size);
  void HideBanner();
  void ShowRectBanner(platform::ads::AdPosition position, platform::ads::AdSize size);
  void HideRectBanner();
  void ShowAppOpen();
  /// Replaces the on-screen diagnostic line (when the scene wires one).
  void Log(const std::string& text);
  /// Tells the mediation adapter the player's answer; the consent screen calls it whenever
  /// the answer changes, and every initialization tells it the stored one.
  void consentChanged(bool consent);

  void onCreate() override;
  void onDestroy() override;

 private:
  platform::Routine InitRoutine();
  bool ready() const { return InitSucceded; }
  bool adsAllowed() const;
  /// Whether this facade is the surviving one (a newcomer removes itself).
  bool duplicate_ = false;
};

}  // namespace carpark
