/*
 * Checks what images, text and overlay labels put into a draw list, and what the text layout
 * beneath them computes. Component tests build a canvas, draw it and look at the areas, corners,
 * colours and textures of the quads; layout tests call layoutText directly with a font, a style, a
 * rect and a pixel scale. Layout boxes have y up, while draw list corners are window pixels with y
 * down, so top and bottom swap between the two groups.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestWorld.h"
#include "platform/ui/Font.h"
#include "platform/ui/OverlayContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using namespace platform;
using uitest::UiWorld;

namespace {

// Shoelace formula over the four corners. The result is signed: corners that run clockwise on
// screen, with y down, count as positive, so a 1 x 1 quad going {0, 0}, {1, 0}, {1, 1}, {0, 1}
// gives +1 and the reverse order gives -1.
float area(const Quad2D& q) {
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2& p = q.corners[i];
    const Vec2& n = q.corners[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return a * 0.5f;
}

// Overlaps are not taken out, so the sum equals the covered area only while the pieces of a fill
// lie side by side.
float totalArea(const DrawList2D& list) {
  float sum = 0;
  for (const Quad2D& q : list.quads) sum += area(q);
  return sum;
}

DrawList2D draw(UiWorld& ui) {
  DrawList2D list;
  drawCanvases(ui.world.scene(), list, Screen::of(ui.world.engine()).size());
  return list;
}

// Records a failure but can still return null, because a helper cannot end the test that calls it.
// Callers have to check the pointer before use.
std::shared_ptr<Font> font() {
  auto f = Font::defaultFont();
  if (!f) ADD_FAILURE() << "the default font is not installed";
  return f;
}

}  // namespace

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
  Image image;
  // Values in range are kept as given, hence the exact comparison; infinity stops at 1 and NaN
  // counts as 0.
  const std::pair<float, float> cases[] = {
      {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {std::nanf(""), 0.0f}, {INFINITY, 1.0f}};
  for (auto [in, want] : cases) {
    image.setFillAmount(in);
    EXPECT_EQ(image.fillAmount(), want) << in;
  }
}

TEST(UiImage, FilledImagesCoverTheirShareOfTheRect) {
  UiWorld ui(1920, 1080);  // scale 1.5: a 200 x 100 rect covers 300 x 150 pixels
  Canvas& canvas = ui.canvas();
  Image& image = ui.box("Fill", canvas.object(), {0, 0}, {200, 100});
  image.type = ImageType::Filled;
  const float full = 300.0f * 150.0f;
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
    image.fillMethod = method;
    for (int origin : {0, 1}) {
      image.fillOrigin = origin;
      for (float amount : {0.0f, 0.1f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        image.setFillAmount(amount);
        const DrawList2D list = draw(ui);
        // Radial sweeps equal angles, not equal areas, of a non-square rect; a square's
        // share at 1/8 steps is exact, so check those shares and the ends here.
        if (method == FillMethod::Radial360 && amount != 0.0f && amount != 0.5f && amount != 1.0f)
          continue;
        // full is 45000 pixels, so the tolerance is 4.5. Half a turn can stay among the radial
        // checks because a line through the centre halves any rectangle.
        EXPECT_NEAR(totalArea(list), amount * full, full * 1e-4f)
            << static_cast<int>(method) << " origin " << origin << " amount " << amount;
      }
    }
  }
}

TEST(UiImage, RadialFillOfASquareSweepsClockwiseFromTheBottom) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& image = ui.box("Dial", canvas.object(), {0, 0}, {100, 100});
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  // Steps of an eighth end at a corner or an edge middle of the square, and the eight triangles
  // are equal: 0.125 covers 1250 of the 10000 pixels, 0.375 covers 3750.
  for (float amount : {0.125f, 0.25f, 0.375f, 0.625f, 0.875f}) {
    image.setFillAmount(amount);
    EXPECT_NEAR(totalArea(draw(ui)), amount * 10000.0f, 1.0f) << amount;
  }
  // A quarter, clockwise from the bottom on screen: the lower-left quarter of the square
  // (window pixels have y down, so it lies below the centre row 360).
  image.setFillAmount(0.25f);
  const DrawList2D list = draw(ui);
  for (const Quad2D& q : list.quads)
    for (const Vec2& c : q.corners) {
      // The bounds alone would also pass for a smaller shape; the area of 2500 checked for 0.25 in
      // the loop above is what rules that out.
      EXPECT_LE(c.x, 640.0f + 1e-3f);
      EXPECT_GE(c.y, 360.0f - 1e-3f);
    }
}

TEST(UiImage, SpriteAndColourReachTheDrawList) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& image = ui.box("Picture", canvas.object(), {0, 0}, {100, 50});
  image.sprite = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255));
  image.color = Color(1, 0, 0, 0.5f);
  const DrawList2D list = draw(ui);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ(list.quads[0].texture, image.sprite);
  EXPECT_EQ(list.quads[0].color, image.color);
  // Window pixels, y down: the rect spans x 590..690, y 335..385, top-left first.
  EXPECT_EQ(list.quads[0].corners[0], Vec2(590, 335));
  EXPECT_EQ(list.quads[0].corners[2], Vec2(690, 385));
  // Hidden objects draw nothing.
  image.object().setActive(false);
  EXPECT_TRUE(draw(ui).quads.empty());
}

TEST(UiText, Utf8DecodesAndReplacesMalformedBytes) {
  // One U+FFFD stands for a whole malformed sequence, not for each byte: C0 AF gives one. Decoding
  // resumes at the byte that broke the sequence, so the A after E2 82 survives. Some literals are
  // split in two because a hex escape takes in every hex digit that follows, and would swallow the
  // letter.
  const std::pair<std::string, std::u32string> cases[] = {
      {"Coins", U"Coins"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC 5", U"\u20AC 5"},
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"a\xFF"
       "b",
       U"a\uFFFD"
       "b"},
      {"\xC0\xAF", U"\uFFFD"},      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},  // a surrogate
      {"\xE2\x82", U"\uFFFD"},      // cut short at the end
      {"\xE2\x82"
       "A",
       U"\uFFFD"
       "A"},  // cut short before a letter
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(decodeUtf8(in), want) << in;
}

TEST(UiText, GlyphQuadsHaveTheFontsSizeAndStayInsideTheRect) {
  auto f = font();
  if (!f) return;
  TextStyle style;
  style.fontSize = 30;
  const Rect rect(0, 0, 400, 100);
  const TextLayoutResult r = layoutText(*f, "Awarded Coins : 3", rect, style, 1.0f);
  EXPECT_EQ(r.lineCount, 1);
  EXPECT_EQ(r.glyphs.size(), 14u) << "one quad per visible character, none for spaces";
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const GlyphQuad& g : r.glyphs) {
    EXPECT_GT(g.box.width, 0.0f);
    EXPECT_LT(g.box.height, 30.0f * 1.3f);
    EXPECT_LT(g.uv0.x, g.uv1.x);
    EXPECT_LT(g.uv0.y, g.uv1.y);
    left = std::min(left, g.box.xMin());
    right = std::max(right, g.box.xMax());
    bottom = std::min(bottom, g.box.yMin());
    top = std::max(top, g.box.yMax());
  }
  // A capital's height is about 0.7 em; the line sits at the top of the rect.
  const Rect* a = &r.glyphs[0].box;
  EXPECT_NEAR(a->height, 0.73f * 30.0f, 3.0f);
  EXPECT_GE(left, 0.0f);
  EXPECT_LE(right, 400.0f);
  EXPECT_LE(top, 100.0f);
  EXPECT_GT(top, 100.0f - 12.0f);
  EXPECT_GT(right - left, 150.0f) << "17 characters at 30 units are wider than this";
}

TEST(UiText, WrapsBetweenWordsAndAlignsEachLine) {
  auto f = font();
  if (!f) return;
  TextStyle style;
  style.fontSize = 20;
  style.alignment = TextAnchor::MiddleRight;
  // The rect spans x 100..220 and y 100..300. Its origin is away from zero so that a layout which
  // forgot the offset would fail.
  const Rect rect(100, 100, 120, 200);
  const TextLayoutResult r = layoutText(*f, "Please Wait... Loading", rect, style, 1.0f);
  EXPECT_GE(r.lineCount, 2);
  EXPECT_TRUE(r.fits);
  float right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const GlyphQuad& g : r.glyphs) {
    EXPECT_LE(g.box.xMax(), rect.xMax() + 0.5f);
    EXPECT_GE(g.box.xMin(), rect.xMin());
    right = std::max(right, g.box.xMax());
    bottom = std::min(bottom, g.box.yMin());
    top = std::max(top, g.box.yMax());
  }
  EXPECT_GT(right, rect.xMax() - 4.0f) << "right-aligned";
  EXPECT_NEAR((top + bottom) * 0.5f, rect.center().y, 6.0f) << "centred vertically";

  style.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(layoutText(*f, "Please Wait... Loading", rect, style, 1.0f).lineCount, 1);
  // With wrapping off only explicit breaks count, and \r\n is a single break: three lines, not
  // four.
  EXPECT_EQ(layoutText(*f, "a\nb\r\nc", rect, style, 1.0f).lineCount, 3);
}

TEST(UiText, RendersAtTheSizeSeenOnScreenButKeepsItsSizeInUnits) {
  auto f = font();
  if (!f) return;
  TextStyle style;
  style.fontSize = 20;
  const Rect rect(0, 0, 300, 50);
  const TextLayoutResult one = layoutText(*f, "E", rect, style, 1.0f);
  // 20 units at 1.5 pixels a unit are rendered as 30-pixel glyphs. The box stays in units and
  // barely changes, while the texture coordinates cover more of the atlas.
  const TextLayoutResult big = layoutText(*f, "E", rect, style, 1.5f);
  ASSERT_EQ(one.glyphs.size(), 1u);
  ASSERT_EQ(big.glyphs.size(), 1u);
  EXPECT_NEAR(big.glyphs[0].box.height, one.glyphs[0].box.height, 1.0f);
  // Rendered from 30-pixel glyphs: a taller atlas cell.
  EXPECT_GT(big.glyphs[0].uv1.y - big.glyphs[0].uv0.y, one.glyphs[0].uv1.y - one.glyphs[0].uv0.y);

  // No pixel size can be derived from these scales; the result is an empty layout rather than an
  // error.
  for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY})
    EXPECT_TRUE(layoutText(*f, "E", rect, style, bad).glyphs.empty()) << bad;
  style.fontSize = 0;
  EXPECT_TRUE(layoutText(*f, "E", rect, style, 1.0f).glyphs.empty());
  style.fontSize = 100000;  // clamped to the largest pixel size, not an atlas-sized glyph
  EXPECT_EQ(layoutText(*f, "E", Rect(0, 0, 1e6f, 1e6f), style, 1.0f).glyphs.size(), 1u);
}

TEST(UiText, BestFitPicksTheLargestSizeThatFits) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  SceneObject& o = ui.world.create("Label", &canvas.object());
  o.addComponent<UiRect>().sizeDelta = {200, 40};
  Text& text = o.addComponent<Text>();
  text.text = "Best Time : 01:23";
  text.resizeTextForBestFit = true;
  text.resizeTextMinSize = 8;
  text.resizeTextMaxSize = 60;
  const TextStyle style = text.styleFor(Rect(0, 0, 200, 40), 1.0f);
  EXPECT_GT(style.fontSize, 8);
  EXPECT_LT(style.fontSize, 40);
  TextStyle bigger = style;
  // One size up has to fail, which shows that the search did not stop early. The rect is 40 high,
  // well under the maximum size of 60, so the rect and not that limit decides the answer.
  bigger.fontSize += 1;
  EXPECT_FALSE(layoutText(*text.activeFont(), text.text, Rect(0, 0, 200, 40), bigger, 1.0f).fits);
}

TEST(UiText, DrawsAlphaOnlyGlyphQuadsInItsColour) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  SceneObject& o = ui.world.create("Label", &canvas.object());
  o.addComponent<UiRect>().sizeDelta = {300, 60};
  Text& text = o.addComponent<Text>();
  text.text = "02:45";
  text.fontSize = 40;
  text.color = Color::red();
  const DrawList2D list = draw(ui);
  ASSERT_EQ(list.quads.size(), 5u);
  for (const Quad2D& q : list.quads) {
    EXPECT_TRUE(q.alphaOnly);
    EXPECT_EQ(q.color, Color::red());
    ASSERT_TRUE(q.texture);
    EXPECT_GT(area(q), 20.0f);
  }
  // The atlas holds the glyphs' coverage.
  const auto& px = list.quads[0].texture->pixels();
  int covered = 0;
  // Pixels are four bytes with alpha last, so the walk starts at 3 and steps by 4. Each comparison
  // adds 1 for a texel that is more than half covered.
  for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 128;
  EXPECT_GT(covered, 100);
}

TEST(UiOverlay, LabelsAreLaidOutFromTheTopLeftCorner) {
  UiWorld ui;
  DrawList2D list;
  OverlayContext ctx{list, {1280, 720}};
  LabelStyle style;
  // Whole-number arithmetic: 2 * 720 / 30 = 48, the same as the height of the label's rect. The
  // limit of 60 below leaves room for glyph overhang.
  style.fontSize = 2 * 720 / 30;
  style.textColor = Color::yellow();
  ctx.label(Rect(0, 0, 1280, 2 * 720 / 30), "16.7 ms (60 fps)", style);
  ASSERT_FALSE(list.quads.empty());
  for (const Quad2D& q : list.quads) {
    EXPECT_EQ(q.color, Color::yellow());
    for (const Vec2& c : q.corners) {
      EXPECT_GE(c.y, 0.0f);
      EXPECT_LE(c.y, 60.0f) << "within the top band";
      EXPECT_LE(c.x, 640.0f) << "left half";
    }
  }
}

TEST(UiOverlay, ComponentsDrawTheirLabelsInTheOverlayLayer) {
  // The object has no canvas and no rect: drawOverlays reaches the component through onOverlay,
  // and the label shows the height of 720 passed in.
  struct Counter : Component {
    void onOverlay(OverlayContext& ctx) override {
      ctx.label(Rect(10, 10, 200, 30), "fps " + std::to_string(ctx.height()));
    }
  };
  UiWorld ui;
  ui.world.create("FPS").addComponent<Counter>();
  DrawList2D list;
  drawOverlays(ui.world.scene(), list, {1280, 720});
  EXPECT_EQ(list.quads.size(), 6u);  // "fps720" without the space
}

TEST(UiText, DegenerateRectsAndOddTextStillLayOutSafely) {
  auto f = font();
  if (!f) return;
  TextStyle style;
  style.fontSize = 16;
  struct Case {
    const char* name;
    std::string text;
    Rect rect;
    int lines;
    size_t glyphs;
  };
  // A line takes at least one character even at zero or negative width, so wrapping can end: abc
  // gives three lines. Two newlines also make three lines, without a quad. The control byte and
  // the malformed byte each get a glyph, so the last case has 4.
  const Case cases[] = {
      {"zero width wraps one letter a line", "abc", Rect(0, 0, 0, 100), 3, 3},
      {"negative width", "ab", Rect(0, 0, -50, 100), 2, 2},
      {"only spaces", "    ", Rect(0, 0, 100, 100), 1, 0},
      {"only newlines", "\n\n", Rect(0, 0, 100, 100), 3, 0},
      {"a word wider than the rect breaks inside", "Wwwwwwwwwwwwwwwww", Rect(0, 0, 60, 400), 0, 17},
      {"control and malformed bytes",
       "a\x01\xFF"
       "b",
       Rect(0, 0, 300, 40), 1, 4},
  };
  for (const Case& c : cases) {
    const TextLayoutResult r = layoutText(*f, c.text, c.rect, style, 1.0f);
    EXPECT_EQ(r.glyphs.size(), c.glyphs) << c.name;
    if (c.lines > 0) {
      EXPECT_EQ(r.lineCount, c.lines) << c.name;
      continue;
    }
    // 0: as many lines as it takes for every glyph to stay inside the width.
    EXPECT_GE(r.lineCount, 2) << c.name;
    for (const GlyphQuad& g : r.glyphs) EXPECT_LE(g.box.xMax(), c.rect.xMax() + 1.0f) << c.name;
  }
  // Truncation drops lines that do not fit wholly inside, and fits says so.
  style.verticalOverflow = VerticalWrapMode::Truncate;
  const TextLayoutResult r = layoutText(*f, "one\ntwo\nthree", Rect(0, 0, 200, 40), style, 1.0f);
  // lineCount still includes the dropped line, so it cannot tell what is visible; the glyph count
  // falls below the 11 letters of the three words.
  EXPECT_EQ(r.lineCount, 3);
  EXPECT_FALSE(r.fits);
  for (const GlyphQuad& g : r.glyphs) EXPECT_GE(g.box.yMin(), -0.01f);
  EXPECT_LT(r.glyphs.size(), 11u);
}
