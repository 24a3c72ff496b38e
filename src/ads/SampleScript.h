// The ads test panel: each button forwards to the facade with fixed arguments.
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class SampleScript : public platform::Component {
 public:
  void initialize(bool agree);
  void ShowInterstitial();
  void ShowRewardedVideo();
  void ShowRewardedInter();
  void ShowSmartBanner();
  void ShowRectBanner();
  void HideRectBanner();
  void HideBanner();
  void ShowAppOpen();
};

}  // namespace carpark
