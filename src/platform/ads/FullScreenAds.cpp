/*
 * Takes a full-screen ad through loading, showing and closing for the interstitial, rewarded,
 * rewarded interstitial and app-open kinds. A load ends in finishLoad, which answers either a
 * single callback or the load events; present then hands the ad to the core, whose handlers raise
 * the opening, reward and closed notices. Those handlers hold the ad weakly and check destroyed_,
 * so late ones do nothing. Since showing uses up the load, another show needs a new load first.
 */
#include "platform/ads/FullScreenAds.h"

#include "platform/ads/AdsCore.h"
#include "platform/core/Log.h"

namespace platform::ads {

FullScreenAd::FullScreenAd(MobileAds& ads, AdFormat format, std::string adUnitId)
    : core_(detail::coreOf(ads)), format_(format), adUnitId_(std::move(adUnitId)) {}

FullScreenAd::~FullScreenAd() = default;

void FullScreenAd::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loading_ = false;
  loaded_ = false;
  // Closes only this ad's own presentation, and silently, so no closed handler is posted for an ad
  // that is already destroyed.
  if (showing_)
    if (auto core = core_.lock()) core->close(presentation_, /*silent=*/true);
  showing_ = false;
  OnAdLoaded.clear();
  OnAdFailedToLoad.clear();
  OnAdOpening.clear();
  OnAdClosed.clear();
}

void FullScreenAd::startLoad(const AdRequest& request) {
  auto core = core_.lock();
  if (!core || destroyed_) return;
  // A newer load raises the counter, so the outcome of an older one no longer matches and is
  // ignored.
  const uint64_t generation = ++loadGeneration_;
  loading_ = true;
  loaded_ = false;
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  // A callback-style load is the only owner of its ad until the callback runs.
  std::shared_ptr<FullScreenAd> hold = loadDone_ ? shared_from_this() : nullptr;
  auto rejected = core->startLoad(format_, adUnitId_, request,
                                  [self, hold, generation](std::optional<AdError> e) {
                                    auto ad = self.lock();
                                    if (!ad || ad->destroyed_ || ad->loadGeneration_ != generation)
                                      return;
                                    ad->finishLoad(e ? &*e : nullptr);
                                  });
  // The core never calls the callback for a request it rejects at once, so the failure is
  // delivered here, before startLoad returns.
  if (rejected) finishLoad(&*rejected);
}

void FullScreenAd::finishLoad(const AdError* error) {
  loading_ = false;
  loaded_ = error == nullptr;
  if (loadDone_) {
    // Moved out before the call, so it runs once and may itself start another callback load
    // without having its new callback wiped afterwards.
    auto done = std::move(loadDone_);
    loadDone_ = nullptr;
    done(error);
  } else if (error) {
    OnAdFailedToLoad.raise(*error);
  } else {
    OnAdLoaded.raise();
  }
}

void FullScreenAd::startCallbackLoad(const AdRequest& request,
                                     std::function<void(const AdError*)> done) {
  // Must be set before startLoad, which looks at loadDone_ to decide whether the pending load has
  // to keep the ad alive.
  loadDone_ = std::move(done);
  startLoad(request);
}

bool FullScreenAd::present(std::function<void(const Reward&)> onReward) {
  auto core = core_.lock();
  if (!core || !isLoaded()) {
    logWarning(std::string("ads: show of a ") + formatName(format_) + " ad that is not loaded");
    return false;
  }
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  const bool rewarded = format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
  const bool shown = core->present(
      format_, adUnitId_, rewarded,
      [self] {
        if (auto ad = self.lock(); ad && !ad->destroyed_) ad->OnAdOpening.raise();
      },
      [self](const Reward& r) {
        if (auto ad = self.lock(); ad && !ad->destroyed_) ad->rewardEarned(r);
      },
      [self] {
        auto ad = self.lock();
        if (!ad || ad->destroyed_) return;
        // Cleared before the event is raised, so a handler already sees the ad as no longer
        // showing.
        ad->showing_ = false;
        ad->OnAdClosed.raise();
      });
  // Another full-screen ad is up. This one stays loaded and can be shown later.
  if (!shown) return false;
  (void)onReward;
  loaded_ = false;  // an ad shows once
  showing_ = true;
  // Remembered so that destroy can name this presentation when closing it.
  presentation_ = core->presentation ? core->presentation->view.id : 0;
  return true;
}

// Shared ownership is required, as loading and showing both take a weak pointer to the ad.
std::shared_ptr<InterstitialAd> InterstitialAd::create(MobileAds& ads, std::string adUnitId) {
  return std::shared_ptr<InterstitialAd>(
      new InterstitialAd(ads, AdFormat::Interstitial, std::move(adUnitId)));
}

void InterstitialAd::show() {
  present(nullptr);
}

std::shared_ptr<RewardedAd> RewardedAd::create(MobileAds& ads, std::string adUnitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(ads, AdFormat::Rewarded, std::move(adUnitId)));
}

void RewardedAd::show() {
  present(nullptr);
}

void RewardedInterstitialAd::load(MobileAds& ads, const std::string& adUnitId,
                                  const AdRequest& request, LoadCallback callback) {
  std::shared_ptr<RewardedInterstitialAd> ad(
      new RewardedInterstitialAd(ads, AdFormat::RewardedInterstitial, adUnitId));
  // The local pointer ends with this function; from then on the pending load owns the ad until its
  // outcome arrives.
  ad->startCallbackLoad<RewardedInterstitialAd>(request, std::move(callback));
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> onReward) {
  // Stored before presenting, so it is in place by the time a reward can arrive.
  onReward_ = std::move(onReward);
  present(nullptr);
}

void AppOpenAd::load(MobileAds& ads, const std::string& adUnitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback callback) {
  std::shared_ptr<AppOpenAd> ad(new AppOpenAd(ads, AdFormat::AppOpen, adUnitId));
  // Set before the load starts, so even a callback that runs at once finds the orientation in
  // place.
  ad->orientation_ = orientation;
  ad->startCallbackLoad<AppOpenAd>(request, std::move(callback));
}

void AppOpenAd::show() {
  present(nullptr);
}

}  // namespace platform::ads
