// Five seconds after it starts, hands the "AdIds" document of the remote values to the ad
// units: the first three identifiers of each format replace those of its unit.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): ReteriveAdIds.
#pragma once

#include <string>

#include "ads/AdsUnitModel.h"
#include "platform/core/Component.h"

namespace carpark {

class AdsUnitLoader : public platform::Component {
 public:
  AdsUnitModel _model;
  std::string AdsIdsData;

  void ReteriveAdIds();
  void onStart() override;
};

}  // namespace carpark
