// A banner unit (the top banner, or the medium rectangle): requests a banner at a position
// and size, walks its identifier list on failures, and removes it on a hide, also while it
// is still loading.
#pragma once

#include <memory>

#include "ads/AdUnit.h"
#include "platform/ads/BannerLayout.h"
#include "platform/ads/BannerView.h"

namespace carpark {

class BannerAd : public AdUnit {
 public:
  std::shared_ptr<platform::ads::BannerView> AdView;
  platform::ads::AdSize BannerSize = platform::ads::AdSize::smartBanner();
  platform::ads::AdPosition BannerPos = platform::ads::AdPosition::Top;
  bool AdHideCalled = false;
  /// The top-banner unit: its third identifier is always asked for in the smart size.
  bool TopBanner = false;

  void ShowAd(platform::ads::AdPosition position, platform::ads::AdSize size);
  void HideAd();
  void LoadAd();

  void onDestroy() override;

 private:
  void dropView();
};

}  // namespace carpark
