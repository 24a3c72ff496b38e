/*
 * Turns a banner's size and position into a pixel rectangle. The screen is converted from pixels
 * to points, the size is worked out and limited in points, and the result is scaled back and
 * placed by sharing out the space left over.
 */
#include "platform/ads/BannerLayout.h"

#include <algorithm>

namespace platform::ads {

namespace {

// Where a position puts the banner in the room the screen leaves around it: 0 at the left
// or top edge, 0.5 centred, 1 at the right or bottom edge.
struct Anchor {
  float across, down;
};

Anchor anchorOf(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return {0.5f, 0};
    case AdPosition::Bottom:
      return {0.5f, 1};
    case AdPosition::TopLeft:
      return {0, 0};
    case AdPosition::TopRight:
      return {1, 0};
    case AdPosition::BottomLeft:
      return {0, 1};
    case AdPosition::BottomRight:
      return {1, 1};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  // Reached only by a value outside the enumeration, which is treated as top left.
  return {0, 0};
}

}  // namespace

// A height of 1080 gives 1.5 and 360 gives 0.5. The lower limit keeps bannerRect from dividing by
// zero when the height is 0.
float pointScale(int screenHeight) {
  return std::max(0.05f, static_cast<float>(screenHeight) / 720.0f);
}

void bannerPoints(const AdSize& size, float screenWidthPt, float screenHeightPt, float& width,
                  float& height) {
  switch (size.kind) {
    case AdSizeKind::SmartBanner:
      width = screenWidthPt;
      height = screenHeightPt <= 400.0f ? 32.0f : (screenHeightPt <= 720.0f ? 50.0f : 90.0f);
      break;
    case AdSizeKind::AnchoredAdaptive:
      width = size.width < 0 ? screenWidthPt : static_cast<float>(size.width);
      // A screen 720 points high gives 72; 200 would give 20 and is raised to 32, while 1000 would
      // give 100 and is cut to 90.
      height = std::clamp(screenHeightPt * 0.1f, 32.0f, 90.0f);
      break;
    case AdSizeKind::Banner:
    case AdSizeKind::MediumRectangle:
      width = size.width < 0 ? screenWidthPt : static_cast<float>(size.width);
      height = static_cast<float>(std::max(0, size.height));
      break;
  }
  width = std::clamp(width, 0.0f, screenWidthPt);
  height = std::clamp(height, 0.0f, screenHeightPt);
}

// For the default 320 by 50 size at Bottom on 1920 by 1080, the scale is 1.5, the banner is 480 by
// 75 pixels, x is (1920 - 480) * 0.5 = 720 and y is 1080 - 75 = 1005.
BannerRect bannerRect(AdPosition position, const AdSize& size, int screenWidth, int screenHeight) {
  const float scale = pointScale(screenHeight);
  const float sw = static_cast<float>(std::max(1, screenWidth));
  const float sh = static_cast<float>(std::max(1, screenHeight));
  float wPt = 0, hPt = 0;
  bannerPoints(size, sw / scale, sh / scale, wPt, hPt);
  BannerRect r;
  r.width = std::min(sw, wPt * scale);
  r.height = std::min(sh, hPt * scale);
  const Anchor a = anchorOf(position);
  r.x = (sw - r.width) * a.across;
  r.y = (sh - r.height) * a.down;
  return r;
}

}  // namespace platform::ads
