// Laying text out in a rectangle: lines broken at newlines and, when wrapping, between
// words; each line aligned; glyph boxes and atlas coordinates out. Shared by UI text and
// overlay labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace platform {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
/// Wrap: lines longer than the rectangle break between words (a word wider than the
/// rectangle breaks between letters). Overflow: lines run past the edge.
enum class HorizontalWrapMode { Wrap, Overflow };
/// Truncate: lines that do not fit wholly inside the rectangle are left out. Overflow:
/// they run past its edge.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextStyle {
  /// Height of a line's em square in layout units (canvas units, or pixels for overlays).
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Multiplies the distance between baselines.
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
};

/// One glyph to draw: its box in layout units (y up) and its place in the font's atlas.
struct GlyphQuad {
  Rect box;
  Vec2 uv0, uv1;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;
  /// Lines laid out (before truncation).
  int lineCount = 0;
  /// Width of the widest line and height of all lines, layout units.
  Vec2 extent;
  /// Whether every line fits inside the rectangle.
  bool fits = true;
};

/// Decodes UTF-8; malformed or overlong sequences and surrogates become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

/// Lays `text` out in `rect` (layout units, y up). `pixelsPerUnit` is how many screen
/// pixels a unit covers, so glyphs are rendered at the size they are seen. Nothing (an
/// empty result) for an empty text, a font size of 0 or less, or a scale that is not a
/// positive finite number.
TextLayoutResult layoutText(Font& font, std::string_view text, const Rect& rect,
                            const TextStyle& style, float pixelsPerUnit);

}  // namespace platform
