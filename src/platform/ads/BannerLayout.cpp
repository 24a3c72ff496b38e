#include "platform/ads/BannerLayout.h"

#include <algorithm>

namespace platform::ads {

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

BannerRect bannerRect(AdPosition position, const AdSize& size, int screenWidth, int screenHeight) {
  const float scale = pointScale(screenHeight);
  const float sw = static_cast<float>(std::max(1, screenWidth));
  const float sh = static_cast<float>(std::max(1, screenHeight));
  float wPt = 0, hPt = 0;
  bannerPoints(size, sw / scale, sh / scale, wPt, hPt);
  BannerRect r;
  r.width = std::min(sw, wPt * scale);
  r.height = std::min(sh, hPt * scale);
  const float left = 0, centreX = (sw - r.width) / 2, right = sw - r.width;
  const float top = 0, centreY = (sh - r.height) / 2, bottom = sh - r.height;
  switch (position) {
    case AdPosition::Top:
      r.x = centreX, r.y = top;
      break;
    case AdPosition::Bottom:
      r.x = centreX, r.y = bottom;
      break;
    case AdPosition::TopLeft:
      r.x = left, r.y = top;
      break;
    case AdPosition::TopRight:
      r.x = right, r.y = top;
      break;
    case AdPosition::BottomLeft:
      r.x = left, r.y = bottom;
      break;
    case AdPosition::BottomRight:
      r.x = right, r.y = bottom;
      break;
    case AdPosition::Center:
      r.x = centreX, r.y = centreY;
      break;
  }
  return r;
}

}  // namespace platform::ads
