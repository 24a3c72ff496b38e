/*
 * Turns a label's string into the text shown, chooses its font size and draws one quad per glyph.
 * layout() chains shownText(), styleFor() and layoutText(), and keeps the last result beside the
 * inputs it came from; draw() goes through it and places the glyphs with the rectangle's
 * transform. The cache and the grouped amount are written by const methods, so using one object
 * from two threads at once needs a lock.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"

namespace platform {

Text::Text() {
  color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
}

namespace {

// "1400" -> "1,400", "-25000" -> "-25,000"; anything but a whole number (already grouped,
// a word, a decimal) is left as it is.
bool groupThousands(std::string_view amount, std::string& out) {
  const size_t sign = amount.starts_with('-') ? 1 : 0;
  const std::string_view digits = amount.substr(sign);
  if (digits.size() < 4) return false;
  for (char ch : digits)
    if (ch < '0' || ch > '9') return false;
  out.assign(amount.substr(0, sign));
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "25000" that is i = 2,
    // giving "25,000". The test on i keeps "100000" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return true;
}

}  // namespace

std::string_view Text::shownText() const {
  std::string_view t = text;
  if (!placeholder.empty() && text == placeholder) return placeholderShown;
  if (!dropSuffix.empty() && t.size() >= dropSuffix.size() && t.ends_with(dropSuffix)) {
    t.remove_suffix(dropSuffix.size());
    // Money reads the same wherever it is shown, whoever formatted the number.
    if (groupThousands(t, grouped_)) return grouped_;
  }
  return t;
}

Font* Text::activeFont() const {
  if (font) return font.get();
  // Looked up once, on the first call that needs it, and kept for the rest of the program.
  static std::shared_ptr<Font> fallback = Font::defaultFont();
  return fallback.get();
}

TextStyle Text::styleFor(const Rect& rect, float pixelsPerUnit) const {
  TextStyle style;
  style.fontSize = fontSize;
  style.alignment = alignment;
  style.lineSpacing = lineSpacing;
  style.horizontalOverflow = horizontalOverflow;
  style.verticalOverflow = verticalOverflow;
  Font* f = activeFont();
  if (!resizeTextForBestFit || !f) return style;
  // A minimum above the maximum collapses to the maximum: 40 and 10 leave only size 10.
  const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
  const int hi = std::max(lo, resizeTextMaxSize);
  // Largest size that fits; the smallest one when none does.
  style.fontSize = lo;
  for (int size = hi; size > lo; --size) {
    TextStyle trial = style;
    trial.fontSize = size;
    trial.verticalOverflow = VerticalWrapMode::Overflow;
    if (layoutText(*f, shownText(), rect, trial, pixelsPerUnit).fits) {
      style.fontSize = size;
      break;
    }
  }
  return style;
}

TextLayoutResult Text::layout(const RectLayout& layout) const {
  Font* f = activeFont();
  if (!f) return {};
  const float ppu = layout.toScreen.uniformScale();
  Cache& c = cache_;
  if (c.valid && c.text == text && c.dropSuffix == dropSuffix &&
      c.placeholder == placeholder && c.font == f && c.generation == f->atlasGeneration() &&
      c.rect == layout.rect && c.pixelsPerUnit == ppu && c.fontSize == fontSize &&
      c.minSize == resizeTextMinSize && c.maxSize == resizeTextMaxSize &&
      c.bestFit == resizeTextForBestFit && c.alignment == alignment &&
      c.lineSpacing == lineSpacing && c.horizontal == horizontalOverflow &&
      c.vertical == verticalOverflow)
    return c.result;
  c.result = layoutText(*f, shownText(), layout.rect, styleFor(layout.rect, ppu), ppu);
  c.text = text;
  c.dropSuffix = dropSuffix;
  c.placeholder = placeholder;
  c.font = f;
  // Read after the layout, which may itself have grown the atlas; the earlier number would make
  // the next call lay out again.
  c.generation = f->atlasGeneration();
  c.rect = layout.rect;
  c.pixelsPerUnit = ppu;
  c.fontSize = fontSize;
  c.minSize = resizeTextMinSize;
  c.maxSize = resizeTextMaxSize;
  c.bestFit = resizeTextForBestFit;
  c.alignment = alignment;
  c.lineSpacing = lineSpacing;
  c.horizontal = horizontalOverflow;
  c.vertical = verticalOverflow;
  c.valid = true;
  return c.result;
}

void Text::draw(UiDrawContext& ctx, const RectLayout& rectLayout) {
  Font* f = activeFont();
  if (!f || text.empty()) return;
  const TextLayoutResult result = layout(rectLayout);
  if (result.glyphs.empty()) return;
  // Taken after layout(), since laying out can add glyphs and change the atlas that the
  // coordinates refer to.
  const std::shared_ptr<const Texture> atlas = f->atlas();
  const Color c = drawColor();
  for (const GlyphQuad& g : result.glyphs) {
    const Rect& b = g.box;
    const Vec2 local[4] = {
        {b.xMin(), b.yMax()}, {b.xMax(), b.yMax()}, {b.xMax(), b.yMin()}, {b.xMin(), b.yMin()}};
    // Same corner order as the box, starting at the top left, so uv0.y belongs to the glyph's
    // upper edge.
    const Vec2 uv[4] = {
        {g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv1.x, g.uv1.y}, {g.uv0.x, g.uv1.y}};
    ctx.addQuad(rectLayout.toScreen, local, uv, c, atlas, true);
  }
}

}  // namespace platform
