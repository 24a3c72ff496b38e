// Where a banner sits on the screen and how big it is, as the game asks the ads layer
// for them. Sizes are in screen points; a width of -1 means the full screen width. One
// point is one pixel on a 720-pixel-high screen and scales with the screen's height.
#pragma once

namespace platform::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdSizeKind { Banner, SmartBanner, MediumRectangle, AnchoredAdaptive };

struct AdSize {
  AdSizeKind kind = AdSizeKind::Banner;
  int width = 320;  ///< points; -1 = full width
  int height = 50;  ///< points; for the smart and adaptive sizes it follows the screen

  static AdSize smartBanner() { return {AdSizeKind::SmartBanner, -1, 50}; }
  static AdSize mediumRectangle() { return {AdSizeKind::MediumRectangle, 300, 250}; }
  /// The anchored adaptive banner for landscape at `width` points (-1: full width).
  static AdSize anchoredAdaptiveLandscape(int width) {
    return {AdSizeKind::AnchoredAdaptive, width, 50};
  }
  bool operator==(const AdSize&) const = default;
};

/// A banner's place in window pixels (origin top left, y down).
struct BannerRect {
  float x = 0, y = 0, width = 0, height = 0;
};

/// Pixels per point on a screen `screenHeight` pixels high (at least a little above 0).
float pointScale(int screenHeight);

/// The banner's size in points on a screen of that many points: a smart banner is as wide
/// as the screen and 32, 50 or 90 high (screens up to 400, up to 720, above); an anchored
/// adaptive one is its width (or the screen's) and a tenth of the screen's height, from 32
/// to 90; the fixed sizes are what they say, never wider than the screen.
void bannerPoints(const AdSize& size, float screenWidthPt, float screenHeightPt, float& width,
                  float& height);

/// Where a banner of `size` at `position` lands on a `screenWidth` x `screenHeight` screen.
BannerRect bannerRect(AdPosition position, const AdSize& size, int screenWidth, int screenHeight);

}  // namespace platform::ads
