// A screen-space overlay that holds UI: everything under its object is laid out and drawn
// each frame, scaled from a reference resolution, in order of the canvases' sortOrder.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

enum class CanvasScaleMode {
  /// One canvas unit is `scaleFactor` pixels whatever the screen.
  ConstantPixelSize,
  /// Canvas units are pixels of `referenceResolution`, scaled to the screen.
  ScaleWithScreenSize,
};

class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// The screen size the UI was designed for, pixels.
  Vec2 referenceResolution{1280.0f, 720.0f};
  /// 0 scales with the width, 1 with the height; values between blend the two
  /// logarithmically, so 0.5 keeps the UI's area in step with the screen's.
  float matchWidthOrHeight = 0.5f;
  /// Pixels per canvas unit in ConstantPixelSize mode.
  float scaleFactor = 1.0f;
  /// Canvases draw in ascending order (equal orders in creation order); later ones are on
  /// top and get pointers first.
  int sortOrder = 0;

  /// Pixels per canvas unit on a screen of `screenSize` pixels.
  float scaleFor(Vec2 screenSize) const;
  /// Pixels per canvas unit on the current screen.
  float currentScale() const;
  /// The canvas's own rectangle: the whole screen, pivot in the middle, canvas units.
  RectLayout rootLayout(Vec2 screenSize) const;
  /// No canvas above it. A canvas inside another is laid out as part of the outer one
  /// (its scaling and sortOrder are not used).
  bool isRootCanvas() const;
};

}  // namespace platform
