/*
 * Passes the ad identifiers from RemoteValues to the units held by AdsManagerWrapper. One delayed
 * call, set up in onStart, reads the document, parses it and offers each list to its unit. A
 * document that does not parse changes nothing, while a short list leaves only its own unit
 * unchanged.
 */
#include "ads/AdsUnitLoader.h"

#include "ads/AdRules.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/AppOpen.h"
#include "ads/BannerAd.h"
#include "ads/Interstitial.h"
#include "ads/RemoteValues.h"
#include "ads/Rewarded.h"
#include "ads/RewardedInterstitial.h"
#include "platform/core/Log.h"

namespace carpark {

void AdsUnitLoader::onStart() {
  // Bound here rather than by name, so it also runs where no registry is installed.
  callLater("ReteriveAdIds", 5.0, [this] { ReteriveAdIds(); });
}

void AdsUnitLoader::ReteriveAdIds() {
  RemoteValues* values = RemoteValues::Instance;
  AdsManagerWrapper* facade = AdsManagerWrapper::Instance;
  if (!values || !facade) {
    platform::logWarning("AdsUnitLoader: no remote values or no ad facade; identifiers kept");
    return;
  }
  std::string error;
  // parse accepts a document with faulty members, giving an empty list for each, so one bad format
  // does not hold back the others.
  auto model = AdsUnitModel::parse(values->ReturnAdIds(), error);
  if (!model) {
    platform::logWarning("AdsUnitLoader: " + error + "; identifiers kept");
    return;
  }
  // Stored only after a successful parse, so a refused document leaves the earlier model in place.
  _model = *model;
  // Each list is replaced whole or not at all: never half old, half new.
  auto apply = [](AdUnit* unit, const std::vector<std::string>& ids, const char* member) {
    if (!unit) return;
    if (!replaceFirstThree(unit->AdUnitID, ids))
      platform::logInfo(std::string("AdsUnitLoader: ") + member +
                        " kept (the document lacks three identifiers for it)");
  };
  apply(facade->_inter.get(), _model._inter, "_inter");
  apply(facade->_rewarded.get(), _model._rewarded, "_rewarded");
  apply(facade->_appOpen.get(), _model._appOpen, "_appOpen");
  apply(facade->_banner.get(), _model._banner, "_banner");
  apply(facade->_rectBanner.get(), _model._rectBanner, "_rectBanner");
  apply(facade->_rewardInter.get(), _model._rewardInter, "_rewardInter");
}

}  // namespace carpark
