// What the five ad unit controllers share: the identifier list they walk (the waterfall),
// the index in use, the consent copy and the loading flag, and their way to the facade's
// diagnostic line, the stored answers and the ads layer. Not a scene type of its own.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "platform/core/Component.h"

namespace carpark {

class AdsManagerWrapper;

class AdUnit : public platform::Component {
 public:
  /// Ad-unit identifiers in waterfall order.
  std::vector<std::string> AdUnitID;
  /// Index in AdUnitID of the identifier in use.
  int AdCount = 0;
  /// The stored consent answer as copied at the last load.
  bool Consent = true;
  /// A load is under way (banners: also while one is on screen; callback formats: also
  /// while an ad is held).
  bool AdLoading = false;

 protected:
  /// Writes to the facade's diagnostic line (nothing without a facade).
  void log(const std::string& text) const;
  /// "userConsent" is not 0.
  bool storedConsent() const;
  /// "RemoveAds" is 1.
  bool adsRemoved() const;
  /// A plain request; non-personalised when the player has not consented.
  platform::ads::AdRequest request() const;
  platform::ads::MobileAds& ads() const;
  /// The identifier at AdCount (kept inside the list).
  std::string currentId();
  /// The waterfall after a failed load: true when the next identifier is to be tried now
  /// (AdCount moved on); otherwise writes `finalMessage`, sets AdCount 0, AdLoading false.
  bool nextAfterFailedLoad(const std::string& finalMessage);
  /// Marks the facade's full-screen flag.
  void markAdShown() const;
};

}  // namespace carpark
