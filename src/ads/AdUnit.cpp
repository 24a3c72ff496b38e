/*
 * Gives the ad units their waterfall position, stored answers and access to the ads layer. A unit
 * loads with currentId() and request(), and after a failure asks nextAfterFailedLoad() whether to
 * load again.
 */
#include "ads/AdUnit.h"

#include <algorithm>

#include "ads/AdRules.h"
#include "ads/AdsManagerWrapper.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"

namespace carpark {

void AdUnit::log(const std::string& text) const {
  if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) f->Log(text);
}

bool AdUnit::storedConsent() const {
  auto* store = engine().find<platform::PreferenceStore>();
  return store && store->getInt(keys::kUserConsent) != 0;
}

// Without a store, ads count as not removed, though consent counts as not given.
bool AdUnit::adsRemoved() const {
  auto* store = engine().find<platform::PreferenceStore>();
  return store && store->getInt(keys::kRemoveAds) == kAgreed;
}

platform::ads::AdRequest AdUnit::request() const {
  platform::ads::AdRequest r;
  r.nonPersonalized = !storedConsent();
  return r;
}

platform::ads::MobileAds& AdUnit::ads() const {
  return platform::ads::MobileAds::of(engine());
}

// The empty check must precede the clamp, whose upper bound would otherwise be -1, below its lower
// one.
std::string AdUnit::currentId() {
  if (AdUnitID.empty()) return {};
  AdCount = std::clamp(AdCount, 0, static_cast<int>(AdUnitID.size()) - 1);
  return AdUnitID[AdCount];
}

bool AdUnit::nextAfterFailedLoad(const std::string& finalMessage) {
  if (auto next = nextAfterFailure(AdCount, static_cast<int>(AdUnitID.size()))) {
    AdCount = *next;
    return true;
  }
  log(finalMessage);
  AdCount = 0;
  AdLoading = false;
  return false;
}

void AdUnit::markAdShown() const {
  if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) f->AdShown = true;
}

}  // namespace carpark
