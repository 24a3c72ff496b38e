// The rewarded-interstitial unit: loads through its identifier list with a completion
// callback, shows with a reward action and requests the next ad while this one is up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ads/AdUnit.h"
#include "platform/ads/FullScreenAds.h"

namespace carpark {

class RewardedInterstitial : public AdUnit {
 public:
  using Action = std::function<void()>;

  std::shared_ptr<platform::ads::RewardedInterstitialAd> AdView;
  bool isRewarded = false;
  Action RewardHandle;

  /// True when an ad is held; otherwise starts a load (if none runs), false.
  bool IsAdAvailable();
  void LoadAd();
  void ShowAd(Action _Reward);

  void onFrame() override;
  void onDestroy() override;

 private:
  uint64_t load_ = 0;
  std::shared_ptr<platform::ads::RewardedInterstitialAd> onScreen_;
};

}  // namespace carpark
