// What a component's onOverlay step draws with: immediate-mode labels and boxes over
// everything else, in window pixels with the origin at the top left and y down (a frame
// counter at (0, 0) sits in the top-left corner). Nothing is kept between frames.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextLayout.h"

namespace platform {

struct LabelStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Pixels; 0 or less uses kDefaultFontSize.
  int fontSize = 0;
  Color textColor = Color::white();
  /// Break lines between words at the rectangle's width.
  bool wordWrap = false;

  static constexpr int kDefaultFontSize = 13;
};

/// A label as drawn: the ink of its glyphs (pixels, top-left origin, y down), its text and
/// its line height in pixels.
struct OverlayLabelRecord {
  Rect box;
  std::string text;
  float pixelSize = 0;
};

struct OverlayContext {
  DrawList2D& list;
  /// Pixels.
  Vec2 screenSize;
  /// When set, every label drawn is also noted here (the on-screen audit reads them).
  std::vector<OverlayLabelRecord>* record = nullptr;

  int width() const { return static_cast<int>(screenSize.x); }
  int height() const { return static_cast<int>(screenSize.y); }

  /// Text in `rect` (pixels, top-left origin, y down). Lines that leave the rectangle
  /// still draw, as an unclipped label would.
  void label(const Rect& rect, std::string_view text, const LabelStyle& style = {});
  /// A filled rectangle (pixels, top-left origin, y down).
  void box(const Rect& rect, Color color);
};

}  // namespace platform
