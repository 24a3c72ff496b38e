// Where banners land: size rules per kind and the seven positions.
#include <gtest/gtest.h>

#include "platform/ads/BannerLayout.h"

using namespace platform::ads;

TEST(BannerLayout, SizesFollowTheScreen) {
  struct Case {
    AdSize size;
    int w, h;
    float expectW, expectH;
  };
  // Sizes are in points on a screen taken as 720 points high, so pixels are points times height /
  // 720. At 1080 the factor is 1.5 and a 50-point banner becomes 75 pixels; at 360 it is 0.5 and
  // 300 by 250 becomes 150 by 125. A width of -1 takes the full screen width.
  const Case cases[] = {
      {AdSize::smartBanner(), 1280, 720, 1280, 50},
      {AdSize::smartBanner(), 1280, 360, 1280, 25},  // 720 points high: 50 pt, half a pixel each
      {AdSize::smartBanner(), 1920, 1080, 1920, 75},
      {AdSize::mediumRectangle(), 1280, 720, 300, 250},
      {AdSize::mediumRectangle(), 640, 360, 150, 125},
      {AdSize::anchoredAdaptiveLandscape(-1), 1280, 720, 1280, 72},
      {AdSize::anchoredAdaptiveLandscape(400), 1280, 720, 400, 72},
      {AdSize{AdSizeKind::Banner, 5000, 50}, 1280, 720, 1280, 50},  // never wider than the screen
  };
  for (const Case& c : cases) {
    const BannerRect r = bannerRect(AdPosition::Top, c.size, c.w, c.h);
    EXPECT_FLOAT_EQ(r.width, c.expectW) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.height, c.expectH) << c.w << "x" << c.h;
  }
}

TEST(BannerLayout, PositionsPutTheRectangleAtItsPlace) {
  const AdSize rect = AdSize::mediumRectangle();
  struct Case {
    AdPosition p;
    float x, y;
  };
  // For a 300 by 250 rectangle on 1280 by 720, the right edge gives x = 1280 - 300 = 980 and
  // centring gives 490. With y counted from the top, the bottom gives 720 - 250 = 470 and the
  // centre 235.
  const Case cases[] = {{AdPosition::Top, 490, 0},        {AdPosition::Bottom, 490, 470},
                        {AdPosition::TopLeft, 0, 0},      {AdPosition::TopRight, 980, 0},
                        {AdPosition::BottomLeft, 0, 470}, {AdPosition::BottomRight, 980, 470},
                        {AdPosition::Center, 490, 235}};
  for (const Case& c : cases) {
    const BannerRect r = bannerRect(c.p, rect, 1280, 720);
    EXPECT_FLOAT_EQ(r.x, c.x) << static_cast<int>(c.p);
    EXPECT_FLOAT_EQ(r.y, c.y) << static_cast<int>(c.p);
  }
}
