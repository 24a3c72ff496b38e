// The rewarded-interstitial offer: a panel that counts five real seconds down (also while
// the game is paused) and then shows the ad, or is declined.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): NothankAd, Nothanks.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {

class RewardedInterPanel : public platform::Component {
 public:
  platform::Ref<platform::Text> msg;
  platform::Ref<platform::Text> RewardMsg;
  /// Seconds left.
  int i = 5;
  std::function<void()> Reward;
  /// Declining shows an interstitial instead.
  bool NothankAd = true;

  void StartTimer();
  void Nothanks();

  void onEnable() override;

 private:
  platform::Routine Countdown();
};

}  // namespace carpark
