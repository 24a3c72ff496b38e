/*
 * Turns overlay labels and boxes into quads on the shared draw list. Callers give rectangles with
 * y down from the top left; these are flipped to y up first, so the UI's text layout and quad
 * drawing can be reused with an identity transform.
 */
#include "platform/ui/OverlayContext.h"

#include <algorithm>

#include "platform/ui/Affine2.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawContext.h"

namespace platform {

namespace {

// The overlay's y-down rectangle as a y-up one, the space UI drawing works in.
Rect flip(const Rect& r, float screenHeight) {
  // The result's y is the lower edge: on a screen 600 high, y 10 with height 20 becomes 570.
  return Rect(r.x, screenHeight - r.y - r.height, r.width, r.height);
}

}  // namespace

void OverlayContext::label(const Rect& rect, std::string_view text, const LabelStyle& style) {
  Font* font = Font::defaultFont().get();
  if (!font || text.empty()) return;
  TextStyle ts;
  ts.fontSize = style.fontSize > 0 ? style.fontSize : LabelStyle::kDefaultFontSize;
  ts.alignment = style.alignment;
  ts.horizontalOverflow = style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  ts.verticalOverflow = VerticalWrapMode::Overflow;
  const TextLayoutResult result = layoutText(*font, text, flip(rect, screenSize.y), ts, 1.0f);
  if (result.glyphs.empty()) return;
  // Fetched after the layout, since atlas() copies in the glyphs rendered since its last call.
  const std::shared_ptr<const Texture> atlas = font->atlas();
  UiDrawContext ctx{list, screenSize};
  const Affine2 identity;
  if (record) {
    // Starts inside out, so the first glyph sets all four edges.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const GlyphQuad& g : result.glyphs) {
      x0 = std::min(x0, g.box.xMin()), x1 = std::max(x1, g.box.xMax());
      y0 = std::min(y0, g.box.yMin()), y1 = std::max(y1, g.box.yMax());
    }
    // Flips back to y down: a top edge at 590 of 600 is recorded as y 10.
    record->push_back({Rect(x0, screenSize.y - y1, x1 - x0, y1 - y0), std::string(text),
                       static_cast<float>(ts.fontSize)});
  }
  for (const GlyphQuad& g : result.glyphs) {
    const Rect& b = g.box;
    const Vec2 local[4] = {
        {b.xMin(), b.yMax()}, {b.xMax(), b.yMax()}, {b.xMax(), b.yMin()}, {b.xMin(), b.yMin()}};
    const Vec2 uv[4] = {
        {g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv1.x, g.uv1.y}, {g.uv0.x, g.uv1.y}};
    ctx.addQuad(identity, local, uv, style.textColor, atlas, true);
  }
}

void OverlayContext::box(const Rect& rect, Color color) {
  const Rect r = flip(rect, screenSize.y);
  const Vec2 local[4] = {
      {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMin()}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  UiDrawContext ctx{list, screenSize};
  ctx.addQuad(Affine2{}, local, uv, color);
}

}  // namespace platform
