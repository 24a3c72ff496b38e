/*
 * Checks where rects end up on screen, from anchors, pivots, sizes, canvas scale, nesting and
 * rotation. Each test builds a canvas in a UiWorld of a chosen screen size, sets up a UiRect and
 * compares its world corners, or the canvas scale, with numbers worked out by hand. World corners
 * are in screen pixels with y up, while a rect's own size stays in canvas units.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"

using namespace platform;
using uitest::UiWorld;

namespace {

void expectNear(Vec3 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

struct RectCase {
  const char* name;
  // Anchors and pivot are fractions, of the parent and of the rect itself; sizeDelta and
  // anchoredPosition are in canvas units.
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  // Expected bottom-left and top-right corners on the 1280 x 720 reference screen.
  Vec2 lo, hi;
};

// The size is the anchor span times the parent's size, plus sizeDelta; the pivot sits at the
// anchor point plus anchoredPosition. Stretched with margins: 1280 - 40 = 1240 wide, so x
// 20..1260. Top-right corner: the pivot is at 1280 - 20 = 1260 and the rect reaches 300 to its
// left, to 960.
const RectCase kRectCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {0, 0},
     {540, 310},
     {740, 410}},
    {"offset from centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {100, -50},
     {640, 260},
     {840, 360}},
    {"bottom-left corner, pivot at its own corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {300, 200},
     {20, 10},
     {20, 10},
     {320, 210}},
    {"top-right corner, pivot top right",
     {1, 1},
     {1, 1},
     {1, 1},
     {300, 200},
     {-20, -10},
     {960, 510},
     {1260, 710}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -20},
     {0, 0},
     {20, 10},
     {1260, 710}},
    {"bottom strip, height 120", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 0}, {0, 0}, {1280, 120}},
    {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {640, 0}, {1280, 720}},
};

}  // namespace

TEST(UiLayout, AnchorsPivotSizeAndOffsetPlaceTheRectOnTheReferenceScreenAndScaledUp) {
  for (const RectCase& c : kRectCases) {
    for (float scale : {1.0f, 1.5f}) {
      UiWorld ui(static_cast<int>(1280 * scale), static_cast<int>(720 * scale));
      Canvas& canvas = ui.canvas();
      SceneObject& o = ui.world.create("R", &canvas.object());
      UiRect& r = o.addComponent<UiRect>();
      r.anchorMin = c.anchorMin;
      r.anchorMax = c.anchorMax;
      r.pivot = c.pivot;
      r.sizeDelta = c.sizeDelta;
      r.anchoredPosition = c.anchoredPosition;
      EXPECT_FLOAT_EQ(canvas.currentScale(), scale) << c.name;
      Vec3 w[4];
      r.getWorldCorners(w);
      const std::string what = std::string(c.name) + " at scale " + std::to_string(scale);
      // Corners run bottom-left, top-left, top-right, bottom-right, so 1 and 3 mix the coordinates
      // of lo and hi.
      expectNear(w[0], c.lo * scale, what.c_str());
      expectNear(w[1], Vec2{c.lo.x, c.hi.y} * scale, what.c_str());
      expectNear(w[2], c.hi * scale, what.c_str());
      expectNear(w[3], Vec2{c.hi.x, c.lo.y} * scale, what.c_str());
      // The rect in its own space keeps canvas units whatever the screen.
      EXPECT_NEAR(r.rect().width, c.hi.x - c.lo.x, 1e-3f) << what;
      EXPECT_NEAR(r.rect().height, c.hi.y - c.lo.y, 1e-3f) << what;
    }
  }
}

TEST(UiLayout, ScreensOfAnotherShapeBlendWidthAndHeightScales) {
  UiWorld ui(2560, 720);  // twice as wide, same height
  Canvas& canvas = ui.canvas();
  canvas.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(canvas.currentScale(), 2.0f);
  canvas.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(canvas.currentScale(), 1.0f);
  // The width scale is 2560 / 1280 = 2 and the height scale 720 / 720 = 1. The blend is geometric,
  // so halfway gives the square root of 2 and not 1.5.
  canvas.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas.currentScale(), std::sqrt(2.0f), 1e-5f);
  // A degenerate reference falls back to one pixel a unit rather than dividing by zero.
  canvas.referenceResolution = {0, 0};
  EXPECT_FLOAT_EQ(canvas.currentScale(), 1.0f);
}

TEST(UiLayout, ChildrenNestInsideTheirParentsRect) {
  UiWorld ui(1920, 1080);
  Canvas& canvas = ui.canvas();
  Image& panel = ui.box("Panel", canvas.object(), {-200, 0}, {400, 300});
  SceneObject& child = ui.world.create("Corner", &panel.object());
  UiRect& r = child.addComponent<UiRect>();
  r.anchorMin = r.anchorMax = {1, 1};
  r.pivot = {1, 1};
  r.sizeDelta = {50, 40};
  Vec3 w[4];
  r.getWorldCorners(w);
  // Panel: x 240..640, y 210..510 in reference units; the child hugs its top-right corner.
  expectNear(w[0], Vec2{590, 470} * 1.5f, "bottom-left");
  expectNear(w[2], Vec2{640, 510} * 1.5f, "top-right");
}

TEST(UiLayout, NegativeZRotationTurnsTheRectClockwiseAboutItsPivot) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& wheel = ui.box("Wheel", canvas.object(), {0, 0}, {200, 100});
  wheel.object().getComponent<UiRect>()->setLocalEulerAngles({0, 0, -90});
  Vec3 w[4];
  wheel.object().getComponent<UiRect>()->getWorldCorners(w);
  // Turned a quarter clockwise: the rect's left edge (corner 0 to corner 1) now runs
  // left to right along the top, and the centre stays put.
  expectNear(w[0], {590, 460}, "bottom-left");
  // Relative to the centre this corner was {-100, 50}; a quarter turn clockwise maps {x, y} to {y,
  // -x}, giving {50, 100} and so {690, 460}.
  expectNear(w[1], {690, 460}, "top-left");
  expectNear(w[2], {690, 260}, "top-right");
  const Vec2 centre{(w[0].x + w[2].x) * 0.5f, (w[0].y + w[2].y) * 0.5f};
  EXPECT_NEAR(centre.x, 640, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  // The turned rect covers x 590..690, y 260..460. Both answers would be reversed for the unturned
  // one, x 540..740, y 310..410, so the hit test has to follow the rotation.
  EXPECT_TRUE(wheel.object().getComponent<UiRect>()->containsScreenPoint({640, 440}));
  EXPECT_FALSE(wheel.object().getComponent<UiRect>()->containsScreenPoint({720, 360}));
}
