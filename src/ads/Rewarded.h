// The rewarded-video unit: loads through its identifier list, shows with a reward action,
// and pays that action from its per-frame check once the ad was watched to the end.
#pragma once

#include <functional>
#include <memory>

#include "ads/AdUnit.h"
#include "platform/ads/FullScreenAds.h"

namespace carpark {

class Rewarded : public AdUnit {
 public:
  using Action = std::function<void()>;

  std::shared_ptr<platform::ads::RewardedAd> AdView;
  /// Set by the earned-reward event; consumed by the per-frame check.
  bool isRewarded = false;
  /// The reward action of the current show; may be empty.
  Action RewardHandle;

  bool isAdAvailable();
  void LoadAd();
  void ShowAd(Action _Reward);

  void onFrame() override;
  void onDestroy() override;

 private:
  void release(std::shared_ptr<platform::ads::RewardedAd>& ad);
  std::shared_ptr<platform::ads::RewardedAd> onScreen_;
};

}  // namespace carpark
