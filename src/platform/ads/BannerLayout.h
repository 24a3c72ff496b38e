// Where a banner sits on the screen and how big it is, as the game asks the ads layer
// for them. Sizes are in screen points; a width of -1 means the full screen width.
#pragma once

namespace platform::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdSizeKind { Banner, SmartBanner, MediumRectangle, AnchoredAdaptive };

struct AdSize {
  AdSizeKind kind = AdSizeKind::Banner;
  int width = 320;   ///< points; -1 = full width
  int height = 50;   ///< points

  static AdSize smartBanner() { return {AdSizeKind::SmartBanner, -1, 50}; }
  static AdSize mediumRectangle() { return {AdSizeKind::MediumRectangle, 300, 250}; }
  /// The anchored adaptive banner for landscape at `width` points (-1: full width).
  static AdSize anchoredAdaptiveLandscape(int width) {
    return {AdSizeKind::AnchoredAdaptive, width, 50};
  }
};

}  // namespace platform::ads
