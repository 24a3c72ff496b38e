// A banner of the ads-layer stand-in: made for one identifier with a size and a screen
// position, loaded with a request; once loaded it is on screen at its place until it is
// hidden or destroyed (MobileAds::banners lists what is up). Events arrive on the main
// thread; destroying the view drops every event it had not yet raised.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/MobileAds.h"

namespace platform::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(MobileAds& ads, std::string adUnitId, AdSize size,
                                            AdPosition position);
  ~BannerView();

  void loadAd(const AdRequest& request);
  /// Takes the banner off the screen (it stays loaded) / puts it back.
  void hide() { hidden_ = true; }
  void show() { hidden_ = false; }
  void destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool isLoading() const { return loading_; }
  bool isLoaded() const { return loaded_ && !destroyed_; }
  /// Loaded, not hidden, not destroyed: on screen.
  bool isVisible() const { return isLoaded() && !hidden_; }
  bool isDestroyed() const { return destroyed_; }

  AdEvent<> OnBannerAdLoaded;
  AdEvent<const AdError&> OnBannerAdLoadFailed;

 private:
  BannerView(MobileAds& ads, std::string adUnitId, AdSize size, AdPosition position);

  std::weak_ptr<detail::Core> core_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  uint64_t loadGeneration_ = 0;
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

}  // namespace platform::ads
