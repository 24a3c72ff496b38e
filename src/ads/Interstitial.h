// The interstitial unit: loads through its identifier list, shows on request, and
// preloads the next from the first identifier once the shown one is closed.
#pragma once

#include <memory>

#include "ads/AdUnit.h"
#include "platform/ads/FullScreenAds.h"

namespace carpark {

class Interstitial : public AdUnit {
 public:
  std::shared_ptr<platform::ads::InterstitialAd> AdView;

  /// True when the held ad has loaded; otherwise starts a load (if none runs), false.
  bool isAdAvailable();
  void LoadAd();
  void ShowAd();

  void onDestroy() override;

 private:
  void release(std::shared_ptr<platform::ads::InterstitialAd>& ad);
  void AdClosed();
  /// An ad still on screen when a new load replaced it: kept until it is dismissed.
  std::shared_ptr<platform::ads::InterstitialAd> onScreen_;
};

}  // namespace carpark
