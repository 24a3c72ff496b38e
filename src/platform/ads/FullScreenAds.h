// The full-screen ad objects of the ads-layer stand-in. Interstitial and rewarded ads are
// made for one identifier, then loaded with events; rewarded interstitials and app-open
// ads load through one completion callback that gets either the ad or the error. Each ad
// shows once; destroying it drops every event it had not yet raised (a destroyed ad on
// screen is taken off without a closed event). All events arrive on the main thread (see
// MobileAds.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/MobileAds.h"

namespace platform::ads {

/// What interstitial and rewarded ads share: load once, show once, destroy.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  const std::string& adUnitId() const { return adUnitId_; }
  AdFormat format() const { return format_; }
  bool isLoading() const { return loading_; }
  /// Loaded and not yet shown.
  bool isLoaded() const { return loaded_ && !destroyed_; }
  bool isShowing() const { return showing_; }
  bool isDestroyed() const { return destroyed_; }
  void destroy();

  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;

 protected:
  FullScreenAd(MobileAds& ads, AdFormat format, std::string adUnitId);
  /// Starts the load; the outcome raises OnAdLoaded or OnAdFailedToLoad (a rejected
  /// request raises the failure before this returns).
  void startLoad(const AdRequest& request);
  /// The callback-style load: the pending load holds the ad until `done` has it.
  void startCallbackLoad(const AdRequest& request, std::function<void(const AdError* error)> done);
  /// startCallbackLoad for an ad of type `Ad` (this one): `callback`, when set, gets the ad
  /// (error null) or the error (ad null).
  template <class Ad>
  void startCallbackLoad(
      const AdRequest& request,
      std::function<void(std::shared_ptr<Ad> ad, const AdError* error)> callback) {
    startCallbackLoad(request, [this, callback](const AdError* error) {
      if (!callback) return;
      if (error)
        callback(nullptr, error);
      else
        callback(std::static_pointer_cast<Ad>(shared_from_this()), nullptr);
    });
  }
  /// Puts the loaded ad on screen; false when it cannot show.
  bool present(std::function<void(const Reward&)> onReward);
  virtual void rewardEarned(const Reward&) {}
  void finishLoad(const AdError* error);

  std::weak_ptr<detail::Core> core_;
  AdFormat format_;
  std::string adUnitId_;
  uint64_t loadGeneration_ = 0;
  uint64_t presentation_ = 0;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
  std::function<void(const AdError*)> loadDone_;
};

class InterstitialAd : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> create(MobileAds& ads, std::string adUnitId);
  void loadAd(const AdRequest& request) { startLoad(request); }
  /// Shows the loaded ad; nothing (and a log line) when it is not loaded.
  void show();

 private:
  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
 public:
  static std::shared_ptr<RewardedAd> create(MobileAds& ads, std::string adUnitId);
  void loadAd(const AdRequest& request) { startLoad(request); }
  void show();

  /// Raised once the ad has been watched to the end.
  AdEvent<const Reward&> OnUserEarnedReward;

 private:
  using FullScreenAd::FullScreenAd;
  void rewardEarned(const Reward& reward) override { OnUserEarnedReward.raise(reward); }
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
  /// Loads an ad for `adUnitId`; `callback` gets the ad (error null) or the error (ad null).
  static void load(MobileAds& ads, const std::string& adUnitId, const AdRequest& request,
                   LoadCallback callback);
  /// Shows the ad; `onReward` runs once it has been watched to the end.
  void show(std::function<void(const Reward&)> onReward);

 private:
  using FullScreenAd::FullScreenAd;
  std::function<void(const Reward&)> onReward_;
  void rewardEarned(const Reward& reward) override {
    if (onReward_) onReward_(reward);
  }
};

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
  static void load(MobileAds& ads, const std::string& adUnitId, ScreenOrientation orientation,
                   const AdRequest& request, LoadCallback callback);
  void show();
  ScreenOrientation orientation() const { return orientation_; }

 private:
  using FullScreenAd::FullScreenAd;
  ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

}  // namespace platform::ads
