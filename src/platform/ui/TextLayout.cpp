/*
 * Turns UTF-8 text into positioned glyph boxes. Each pass decodes the bytes, cuts the text into
 * paragraphs and then lines, measures the block, and walks the lines again to place glyphs. Line
 * breaking and pen movement work in rendered pixels, while the rectangle and the results are in
 * layout units, with one factor converting between them. Asking the font for a glyph can change
 * its atlas, so layoutText() checks the atlas generation around the pass and may repeat it.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>

#include "platform/ui/Font.h"

namespace platform {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // `min` is the smallest code point that needs this many bytes, so C0 80, which decodes to 0,
      // is caught as overlong below.
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Counts the bytes taken, lead byte included. E2 82 AC goes from 2 to 0x82 to 0x20AC and ends
    // with j = 3.
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= n || (s[i + j] & 0xC0) != 0x80) break;
      cp = (cp << 6) | (s[i + j] & 0x3F);
    }
    if (j <= static_cast<size_t>(extra)) {
      // Truncated sequence: replace what was read, resume at the byte that broke it.
      out.push_back(0xFFFD);
      i += j;
      continue;
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    out.push_back(cp);
    i += j;
  }
  return out;
}

namespace {

struct Line {
  size_t begin = 0, end = 0;  // code point range, trailing spaces excluded from `width`
  float width = 0;            // pixels
};

bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Breaks one paragraph (no newlines) into lines no wider than maxWidth pixels.
void breakParagraph(Font& font, const std::u32string& text, size_t begin, size_t end, int px,
                    float maxWidth, bool wrap, std::vector<Line>& lines) {
  // The first glyph of a line gets no kerning against the line before, which matches how
  // layoutOnce() moves its pen.
  auto advanceOf = [&](size_t i, size_t lineBegin) {
    float a = font.glyph(text[i], px).advance;
    if (i > lineBegin) a += font.kerning(text[i - 1], text[i], px);
    return a;
  };
  // Width of [from, to) without trailing spaces.
  auto widthOf = [&](size_t from, size_t to) {
    float w = 0, p = 0;
    for (size_t k = from; k < to; ++k) {
      p += advanceOf(k, from);
      if (!isSpace(text[k])) w = p;
    }
    return w;
  };
  size_t lineBegin = begin;
  size_t lastSpace = SIZE_MAX;  // first space after the line's last whole word
  float pen = 0;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = text[i];
    // Spaces never start a break, so they may hang past the edge. Requiring i > lineBegin gives
    // each line at least one character even when the width is zero, and the small margin absorbs
    // rounding error.
    if (wrap && !isSpace(c) && i > lineBegin && pen + advanceOf(i, lineBegin) > maxWidth + 0.01f) {
      if (lastSpace != SIZE_MAX) {
        lines.push_back({lineBegin, lastSpace, widthOf(lineBegin, lastSpace)});
        lineBegin = lastSpace;
        while (lineBegin < i && isSpace(text[lineBegin])) ++lineBegin;
      } else {
        // One word wider than the rectangle: break it between letters.
        lines.push_back({lineBegin, i, widthOf(lineBegin, i)});
        lineBegin = i;
      }
      // The pen is measured again because the first letter carried over loses its kerning. With 10
      // px characters and a width of 30, "aa bb" breaks at the first b: a line of width 20 is
      // stored and the pen restarts at 0.
      lastSpace = SIZE_MAX;
      pen = 0;
      for (size_t k = lineBegin; k < i; ++k) pen += advanceOf(k, lineBegin);
    }
    if (isSpace(c) && i > lineBegin && !isSpace(text[i - 1])) lastSpace = i;
    pen += advanceOf(i, lineBegin);
  }
  // Also reached for an empty paragraph, so a blank line still takes up its height.
  lines.push_back({lineBegin, end, widthOf(lineBegin, end)});
}

}  // namespace

namespace {

TextLayoutResult layoutOnce(Font& font, std::string_view utf8, const Rect& rect,
                            const TextStyle& style, float pixelsPerUnit) {
  TextLayoutResult out;
  if (utf8.empty() || style.fontSize <= 0 || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0)
    return out;
  // Size 14 at 1.5 pixels per unit renders at 21 px if that is not clamped, and k becomes 14 / 21.
  const int px =
      Font::clampPixelSize(static_cast<int>(std::lround(style.fontSize * pixelsPerUnit)));
  // Units per rendered pixel; keeps the intended size when the pixel size was clamped.
  const float k = static_cast<float>(style.fontSize) / static_cast<float>(px);
  const std::u32string text = decodeUtf8(utf8);
  const bool wrap = style.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float maxWidth = rect.width / k;

  std::vector<Line> lines;
  size_t start = 0;
  // Runs one past the end to flush the last paragraph; "a\n" therefore gives two lines, the second
  // empty.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      size_t end = i;
      if (end > start && text[end - 1] == U'\r') --end;
      breakParagraph(font, text, start, end, px, maxWidth, wrap, lines);
      start = i + 1;
    }
  }

  const Font::Metrics m = font.metrics(px);
  const float spacing = std::isfinite(style.lineSpacing) ? style.lineSpacing : 1.0f;
  const float lineStep = m.lineHeight() * spacing * k;
  const float ascent = m.ascent * k, descent = m.descent * k;
  const float blockHeight =
      lines.empty() ? 0 : (ascent - descent) + lineStep * static_cast<float>(lines.size() - 1);
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width * k);
  out.lineCount = static_cast<int>(lines.size());
  out.extent = {widest, blockHeight};
  // Judged on all lines, before any are truncated, so best fit gets the same answer in either
  // overflow mode.
  out.fits = blockHeight <= rect.height + 0.01f && (widest <= rect.width + 0.01f);

  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2 and row 1.
  const int column = static_cast<int>(style.alignment) % 3;
  const int row = static_cast<int>(style.alignment) / 3;
  float top = rect.yMax();
  // A block 40 high in a rectangle from 0 to 100 gets its top at 70 and its bottom at 30.
  if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
  if (row == 2) top = rect.y + blockHeight;

  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const float baseline = top - ascent - lineStep * static_cast<float>(li);
    if (style.verticalOverflow == VerticalWrapMode::Truncate &&
        (baseline + ascent > rect.yMax() + 0.01f || baseline + descent < rect.y - 0.01f))
      continue;
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - l.width * k) * 0.5f;
    if (column == 2) x = rect.xMax() - l.width * k;
    float pen = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      if (i > l.begin) pen += font.kerning(text[i - 1], text[i], px);
      const Font::Glyph& g = font.glyph(text[i], px);
      if (g.hasPixels()) {
        GlyphQuad q;
        q.box =
            Rect(x + (pen + g.x0) * k, baseline + g.y0 * k, (g.x1 - g.x0) * k, (g.y1 - g.y0) * k);
        q.uv0 = g.uv0;
        q.uv1 = g.uv1;
        out.glyphs.push_back(q);
      }
      // Glyphs without pixels, such as spaces, still move the pen.
      pen += g.advance;
    }
  }
  return out;
}

}  // namespace

TextLayoutResult layoutText(Font& font, std::string_view text, const Rect& rect,
                            const TextStyle& style, float pixelsPerUnit) {
  const uint64_t generation = font.atlasGeneration();
  TextLayoutResult out = layoutOnce(font, text, rect, style, pixelsPerUnit);
  // New glyphs may have grown the atlas part-way, moving the ones placed before them;
  // every glyph is in it now, so a second pass gets them all right.
  if (font.atlasGeneration() != generation)
    out = layoutOnce(font, text, rect, style, pixelsPerUnit);
  return out;
}

}  // namespace platform
