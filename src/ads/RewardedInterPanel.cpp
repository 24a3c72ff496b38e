/*
 * Runs the offer as a named routine that starts whenever the panel is enabled. Both ways out, the
 * countdown reaching zero and Nothanks, put i back to 5 and deactivate the object, so the next
 * enabling counts from the top.
 */
#include "ads/RewardedInterPanel.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace carpark {

void RewardedInterPanel::onEnable() {
  StartTimer();
}

void RewardedInterPanel::StartTimer() {
  // Two countdowns would both lower i, so an earlier one is stopped first.
  stopRoutine("StartTimer");
  startRoutine(Countdown(), "StartTimer");
}

platform::Routine RewardedInterPanel::Countdown() {
  while (i > 0) {
    if (msg) msg->text = "Ads Starting in " + std::to_string(i) + " sec";
    co_await platform::WaitRealSeconds(1.0);
    --i;
  }
  if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) f->ShowRewardedInterStitial(Reward);
  i = 5;
  object().setActive(false);
}

void RewardedInterPanel::Nothanks() {
  stopRoutine("StartTimer");
  i = 5;
  if (NothankAd)
    if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) f->ShowInterstitial();
  object().setActive(false);
}

}  // namespace carpark
