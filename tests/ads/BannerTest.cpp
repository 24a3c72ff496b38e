// Banners: hidden while loading never show; the top banner's third identifier is smart;
// one top banner per run; a second request while one is up does nothing.
#include "AdsFixture.h"

using platform::ads::AdPosition;
using platform::ads::AdSize;
using platform::ads::AdSizeKind;
using platform::ads::Outcome;

class BannerTest : public adstest::AdsTest {};

TEST_F(BannerTest, HiddenWhileLoadingIsNeverShownAndTheNextShowStartsOver) {
  unit("rect-0", Outcome::Fail, 0.1);
  build();
  rig.rect->ShowAd(AdPosition::BottomRight, AdSize::mediumRectangle());
  seconds(0.3);  // now on its second identifier
  EXPECT_EQ(rig.rect->AdCount, 1);
  rig.rect->HideAd();
  seconds(2);
  EXPECT_TRUE(ads().banners().empty());
  EXPECT_FALSE(rig.rect->AdLoading);
  rig.rect->ShowAd(AdPosition::BottomRight, AdSize::mediumRectangle());
  EXPECT_EQ(ads().loads().back().adUnitId, "rect-0");
  seconds(1);
  ASSERT_EQ(ads().banners().size(), 1u);
  EXPECT_EQ(ads().banners()[0].adUnitId, "rect-1");
  const size_t loads = ads().loads().size();
  rig.rect->ShowAd(AdPosition::Top, AdSize::smartBanner());  // one is up: nothing
  EXPECT_EQ(ads().loads().size(), loads);
  EXPECT_EQ(ads().banners()[0].position, AdPosition::BottomRight);
}

TEST_F(BannerTest, ALoadThatCompletesAfterAHideIsThrownAway) {
  build();
  rig.rect->ShowAd(AdPosition::BottomRight, AdSize::mediumRectangle());
  // The hide flag alone (as a hide of the facade sets it) must keep it off the screen.
  rig.rect->AdHideCalled = true;
  seconds(1);
  EXPECT_TRUE(ads().banners().empty());
  EXPECT_FALSE(rig.rect->AdLoading);
}

TEST_F(BannerTest, TheTopBannersThirdIdentifierIsSmart) {
  unit("top-0", Outcome::Fail, 0.1);
  unit("top-1", Outcome::Fail, 0.1);
  build();
  rig.facade->ShowBanner(AdPosition::Top, rig.facade->adaptiveSize);
  seconds(1);
  ASSERT_EQ(ads().banners().size(), 1u);
  EXPECT_EQ(ads().banners()[0].adUnitId, "top-2");
  EXPECT_EQ(ads().banners()[0].size.kind, AdSizeKind::SmartBanner);
  // The rectangle unit is not the top banner: its third identifier keeps its size.
  unit("rect-0", Outcome::Fail, 0.1);
  unit("rect-1", Outcome::Fail, 0.1);
  rig.rect->ShowAd(AdPosition::BottomRight, AdSize::mediumRectangle());
  seconds(1);
  EXPECT_EQ(rig.rect->BannerSize.kind, AdSizeKind::MediumRectangle);
}

TEST_F(BannerTest, TheTopBannerIsRequestedOncePerRunAndHidesWithoutReadiness) {
  build();
  ASSERT_FALSE(rig.facade->InitSucceded);
  rig.facade->ShowBanner(AdPosition::Top, rig.facade->adaptiveSize);
  seconds(1);
  EXPECT_EQ(ads().banners().size(), 1u) << "the top banner needs no readiness";
  rig.facade->HideBanner();
  EXPECT_TRUE(ads().banners().empty()) << "nor does its hide";
  rig.facade->ShowBanner(AdPosition::Top, AdSize::smartBanner());
  seconds(1);
  EXPECT_TRUE(ads().banners().empty());
  EXPECT_EQ(ads().banners().size(), 0u);
}
