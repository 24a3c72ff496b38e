// The app-open unit: loads through its identifier list with a completion callback, and
// shows an ad when the application comes back from the background, at most once every 30
// seconds and never straight after another full-screen ad.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): isDealayCompleteForAds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ads/AdUnit.h"
#include "platform/ads/FullScreenAds.h"

namespace carpark {

class AppOpen : public AdUnit {
 public:
  std::shared_ptr<platform::ads::AppOpenAd> AdView;
  /// When the app-open ad was last shown on resume: seconds of the engine's real-time
  /// (monotonic) clock; empty when never.
  static std::optional<double> Time1ForAds;

  void LoadAd();
  void ShowAd();
  /// More than 30 s since Time1ForAds (true when never shown).
  bool isDealayCompleteForAds() const;
  void setTime1ForAds();

  void onAppPause(bool paused) override;
  void onDestroy() override;

 private:
  uint64_t load_ = 0;
  std::shared_ptr<platform::ads::AppOpenAd> onScreen_;
};

}  // namespace carpark
