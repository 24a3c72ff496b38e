/*
 * Drives a banner from load request to loaded or failed and reports the outcome through its
 * events. The core holds the view only weakly, both in its banner list and in the pending load, so
 * the caller's pointer keeps it alive.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdsCore.h"

namespace platform::ads {

BannerView::BannerView(MobileAds& ads, std::string adUnitId, AdSize size, AdPosition position)
    : core_(detail::coreOf(ads)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position) {}

BannerView::~BannerView() = default;

std::shared_ptr<BannerView> BannerView::create(MobileAds& ads, std::string adUnitId, AdSize size,
                                               AdPosition position) {
  // The view must be owned by a shared_ptr from the start, because loadAd calls weak_from_this.
  std::shared_ptr<BannerView> view(new BannerView(ads, std::move(adUnitId), size, position));
  if (auto core = view->core_.lock()) core->banners.push_back(view);
  return view;
}

void BannerView::loadAd(const AdRequest& request) {
  auto core = core_.lock();
  if (!core || destroyed_) return;
  // Marks this load as the current one: if a second load starts before the first reports, the
  // first carries 1 while the counter stands at 2, and its outcome is dropped.
  const uint64_t generation = ++loadGeneration_;
  loading_ = true;
  loaded_ = false;
  std::weak_ptr<BannerView> self = weak_from_this();
  auto rejected = core->startLoad(AdFormat::Banner, adUnitId_, request,
                                  [self, generation](std::optional<AdError> e) {
                                    auto v = self.lock();
                                    if (!v || v->destroyed_ || v->loadGeneration_ != generation)
                                      return;
                                    v->loading_ = false;
                                    if (e) {
                                      v->OnBannerAdLoadFailed.raise(*e);
                                    } else {
                                      v->loaded_ = true;
                                      v->OnBannerAdLoaded.raise();
                                    }
                                  });
  // A request rejected at once never reaches the callback above, so the failure is raised here,
  // before loadAd returns; handlers must already be subscribed.
  if (rejected) {
    loading_ = false;
    OnBannerAdLoadFailed.raise(*rejected);
  }
}

void BannerView::destroy() {
  destroyed_ = true;
  loading_ = false;
  loaded_ = false;
  OnBannerAdLoaded.clear();
  OnBannerAdLoadFailed.clear();
}

}  // namespace platform::ads
