/*
 * Binds the ad classes to the names that scene data uses for types, fields and operations. One
 * function fills the registry it is given, so it has to run before scenes naming these components
 * are read. The unit controllers share four fields, which a helper adds to each builder before the
 * unit's own entries are chained on. The strings are the contract with the scene files: a C++
 * member can be renamed freely as long as its string stays.
 */
#include "ads/AdsComponents.h"

#include "ads/AdsManagerWrapper.h"
#include "ads/AdsScreen.h"
#include "ads/AdsUnitLoader.h"
#include "ads/AppOpen.h"
#include "ads/BannerAd.h"
#include "ads/Interstitial.h"
#include "ads/RemoteValues.h"
#include "ads/Rewarded.h"
#include "ads/RewardedInterPanel.h"
#include "ads/RewardedInterstitial.h"
#include "ads/SampleScript.h"
#include "ads/UserConsentManager.h"
#include "platform/data/Registry.h"
#include "platform/ui/Text.h"

namespace carpark {

namespace {

// Adds the fields inherited from AdUnit, which is not registered as a type itself. Returning the
// same builder lets each caller go on chaining its own fields and operations.
template <class T>
platform::TypeBuilder<T>& unitFields(platform::TypeBuilder<T>& b) {
  return b.field("AdUnitID", &T::AdUnitID)
      .field("AdCount", &T::AdCount)
      .field("Consent", &T::Consent)
      .field("AdLoading", &T::AdLoading);
}

}  // namespace

void registerAdsComponents(platform::Registry& registry) {
  using platform::ads::AdPosition;
  // The names are listed by hand because C++ keeps no enumerator names at run time; a new position
  // needs its own entry before scene data can use it.
  registry.addEnum<AdPosition>({{"Top", AdPosition::Top},
                                {"Bottom", AdPosition::Bottom},
                                {"TopLeft", AdPosition::TopLeft},
                                {"TopRight", AdPosition::TopRight},
                                {"BottomLeft", AdPosition::BottomLeft},
                                {"BottomRight", AdPosition::BottomRight},
                                {"Center", AdPosition::Center}});

  using W = AdsManagerWrapper;
  // Methods that take a reward action or a banner position and size, such as ShowRewardedVideo and
  // ShowBanner, are left to C++ callers. InitSucceded is a plain field, so scene data that sets it
  // to true opens the show methods before InitRoutine has requested any load.
  registry.add<W>("AdsManagerWrapper")
      .field("_inter", &W::_inter)
      .field("_rewarded", &W::_rewarded)
      .field("_banner", &W::_banner)
      .field("_rectBanner", &W::_rectBanner)
      .field("_appOpen", &W::_appOpen)
      .field("_cp", &W::_cp)
      .field("_rewardInter", &W::_rewardInter)
      .field("RewardPanel", &W::RewardPanel)
      .field("msgrewardTxt", &W::msgrewardTxt)
      .field("testDeviceIds", &W::testDeviceIds)
      .field("TopBannerCalled", &W::TopBannerCalled)
      .field("InitSucceded", &W::InitSucceded)
      .field("AdShown", &W::AdShown)
      .field("_log", &W::_log)
      .op("initialize", &W::initialize)
      .op("ShowInterstitial", &W::ShowInterstitial)
      .op("ShowCpinterstitial", &W::ShowCpinterstitial)
      .op("giveReward", &W::giveReward)
      .op("HideBanner", &W::HideBanner)
      .op("HideRectBanner", &W::HideRectBanner)
      .op("ShowAppOpen", &W::ShowAppOpen)
      .op("Log", &W::Log);

  // The builder gets a variable because unitFields takes a non-const reference, which cannot bind
  // to a temporary.
  auto inter = registry.add<Interstitial>("Interstitial");
  unitFields(inter).op("LoadAd", &Interstitial::LoadAd).op("ShowAd", &Interstitial::ShowAd);
  auto rewarded = registry.add<Rewarded>("Rewarded");
  // ShowAd is not offered to scenes here; the facade calls it with a reward action.
  unitFields(rewarded).field("isRewarded", &Rewarded::isRewarded).op("LoadAd", &Rewarded::LoadAd);
  auto rewardInter = registry.add<RewardedInterstitial>("RewardedInterstitial");
  unitFields(rewardInter)
      .field("isRewarded", &RewardedInterstitial::isRewarded)
      .op("LoadAd", &RewardedInterstitial::LoadAd);
  auto banner = registry.add<BannerAd>("BannerAd");
  unitFields(banner)
      .field("BannerPos", &BannerAd::BannerPos)
      .field("AdHideCalled", &BannerAd::AdHideCalled)
      .field("TopBanner", &BannerAd::TopBanner)
      .op("HideAd", &BannerAd::HideAd)
      .op("LoadAd", &BannerAd::LoadAd);
  auto appOpen = registry.add<AppOpen>("AppOpen");
  unitFields(appOpen)
      .op("LoadAd", &AppOpen::LoadAd)
      .op("ShowAd", &AppOpen::ShowAd)
      .op("setTime1ForAds", &AppOpen::setTime1ForAds);

  using P = RewardedInterPanel;
  // NothankAd can be set in a scene, but the facade overwrites it each time it opens the offer,
  // just before activating the panel.
  registry.add<P>("RewardedInterPanel")
      .field("msg", &P::msg)
      .field("RewardMsg", &P::RewardMsg)
      .field("i", &P::i)
      .field("NothankAd", &P::NothankAd)
      .op("StartTimer", &P::StartTimer)
      .op("Nothanks", &P::Nothanks);

  using S = SampleScript;
  // Has operations and no fields, so a scene can bind to it but has no values to set on it.
  registry.add<S>("SampleScript")
      .op("initialize", &S::initialize)
      .op("ShowInterstitial", &S::ShowInterstitial)
      .op("ShowRewardedVideo", &S::ShowRewardedVideo)
      .op("ShowRewardedInter", &S::ShowRewardedInter)
      .op("ShowSmartBanner", &S::ShowSmartBanner)
      .op("ShowRectBanner", &S::ShowRectBanner)
      .op("HideRectBanner", &S::HideRectBanner)
      .op("HideBanner", &S::HideBanner)
      .op("ShowAppOpen", &S::ShowAppOpen);

  using R = RemoteValues;
  // The spelling iniliaze is part of the binding name, as is ReteriveAdIds below; correcting
  // either string would break the scenes that use it.
  registry.add<R>("RemoteValues")
      .field("is_initialized", &R::is_initialized)
      .field("AdIds", &R::AdIds)
      .field("initializeOnStart", &R::initializeOnStart)
      .op("iniliaze", &R::iniliaze)
      .op("setTime1ForAds", &R::setTime1ForAds);

  registry.add<AdsUnitLoader>("AdsUnitLoader")
      .field("AdsIdsData", &AdsUnitLoader::AdsIdsData)
      .op("ReteriveAdIds", &AdsUnitLoader::ReteriveAdIds);

  using U = UserConsentManager;
  registry.add<U>("UserConsentManager")
      .field("TermsPanel", &U::TermsPanel)
      .field("car", &U::car)
      .field("bar", &U::bar)
      .field("PrivacyButton", &U::PrivacyButton)
      .field("Background", &U::Background)
      .field("userConsent", &U::userConsent)
      .field("adsAfterSeconds", &U::adsAfterSeconds)
      .field("nextSceneAfterSeconds", &U::nextSceneAfterSeconds)
      .op("OnClickYes", &U::OnClickYes)
      .op("OnClickNo", &U::OnClickNo)
      .op("OpenURL", &U::OpenURL);

  registry.add<AdsScreen>("AdsScreen").field("sortOrder", &AdsScreen::sortOrder);
}

}  // namespace carpark
