// Pictures drawn from shapes: icons at the size asked for, rounded panels with their shadow
// margin, both kept by size; how images and texts use them when drawn; a panel's fade.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/VectorArt.h"

using namespace platform;
using uitest::UiWorld;

namespace {

uint8_t alphaAt(const Texture& t, int x, int y) {
  return t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3];
}

float coverage(const Texture& t) {
  double sum = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) sum += alphaAt(t, x, y);
  return static_cast<float>(sum / (255.0 * t.width() * t.height()));
}

DrawList2D draw(UiWorld& ui) {
  DrawList2D list;
  drawCanvases(ui.world.scene(), list, Screen::of(ui.world.engine()).size());
  return list;
}

}  // namespace

TEST(VectorArt, EveryIconIsDrawnAtItsSizeWithABodyAndClearCorners) {
  struct Case {
    const char* name;
    bool mirrored;  // the same from the left as from the right
  };
  for (const Case& c : {Case{"coin", true}, Case{"star", true}, Case{"padlock", true},
                        Case{"gear", false}, Case{"trophy", true}, Case{"camera", false},
                        Case{"sound", false}}) {
    const Icon icon = iconFromName(c.name);
    ASSERT_NE(icon, Icon::None) << c.name;
    for (int size : {16, 64}) {
      const auto t = iconTexture(icon, size);
      ASSERT_EQ(t->width(), size);
      ASSERT_EQ(t->height(), size);
      const float cover = coverage(*t);
      EXPECT_GT(cover, 0.15f) << c.name << " " << size;
      EXPECT_LT(cover, 0.9f) << c.name << " " << size;
      EXPECT_EQ(alphaAt(*t, 0, 0), 0) << c.name;
      EXPECT_EQ(alphaAt(*t, size - 1, size - 1), 0) << c.name;
      if (c.mirrored && size == 64) {
        for (int y = 0; y < size; y += 7)
          for (int x = 0; x < size / 2; x += 5)
            EXPECT_NEAR(alphaAt(*t, x, y), alphaAt(*t, size - 1 - x, y), 40) << c.name;
      }
      // Asked again at the same size: the same picture, not a new one.
      EXPECT_EQ(iconTexture(icon, size), t);
    }
  }
  EXPECT_EQ(iconFromName("teapot"), Icon::None);
  EXPECT_EQ(iconTexture(Icon::Coin, 100000)->width(), 512);
}

TEST(VectorArt, APanelHasRoundCornersAndItsShadowFallsBelowIt) {
  const auto t = panelTexture(200, 100, 20, 10);
  ASSERT_EQ(t->width(), 220);
  ASSERT_EQ(t->height(), 120);
  EXPECT_EQ(alphaAt(*t, 110, 60), 255);           // the body
  EXPECT_LT(alphaAt(*t, 12, 12), alphaAt(*t, 110, 12));  // a corner is cut round
  EXPECT_GT(alphaAt(*t, 110, 116), alphaAt(*t, 110, 3));  // more shadow below than above
  EXPECT_EQ(alphaAt(*t, 0, 0), 0);
  // Nonsense sizes are held to what a picture can be.
  EXPECT_EQ(panelTexture(0, -5, -1, -3)->width(), 1);
}

TEST(VectorArt, ImagesDrawRoundedPanelsAndIconsAtTheirPixelSize) {
  UiWorld ui(1280, 720);
  Canvas& c = ui.canvas();
  Image& panel = ui.box("Panel", c.object(), {0, 0}, {400, 200});
  panel.cornerRadius = 16;
  panel.shadow = 10;
  Image& coin = ui.box("Coin", c.object(), {300, 0}, {60, 40});
  coin.icon = "coin";
  const DrawList2D list = draw(ui);
  ASSERT_EQ(list.quads.size(), 2u);
  // The panel's quad reaches past its rectangle by the shadow's margin.
  EXPECT_EQ(list.quads[0].corners[0], Vec2(430, 250));
  EXPECT_EQ(list.quads[0].texture->width(), 420);
  // The icon is square, as big as the rectangle's short side, in its middle.
  EXPECT_EQ(list.quads[1].texture->width(), 40);
  EXPECT_EQ(list.quads[1].corners[0], Vec2(920, 340));
}

TEST(UiText, APlaceholderAndADroppedSuffixChangeOnlyWhatIsDrawn) {
  UiWorld ui(1280, 720);
  Canvas& c = ui.canvas();
  SceneObject& o = ui.world.create("Label", &c.object());
  o.addComponent<UiRect>().sizeDelta = {400, 60};
  auto& t = o.addComponent<Text>();
  t.fontSize = 30;
  struct Case {
    const char* text;
    size_t glyphs;
  };
  t.dropSuffix = " $";
  t.placeholder = "00:00";
  t.placeholderShown = "--:--";
  for (const Case& k : {Case{"1,400 $", 5}, Case{"1,400", 5}, Case{"$", 1}, Case{"00:00", 5},
                        Case{"01:23", 5}}) {
    t.text = k.text;
    EXPECT_EQ(draw(ui).quads.size(), k.glyphs) << k.text;
  }
  // Before a dropped suffix stands an amount: a whole number is grouped by thousands,
  // whatever formatted it; anything else is drawn as it is.
  struct Shown {
    const char* text;
    const char* shown;
  };
  for (const Shown k : {Shown{"00:00", "--:--"}, Shown{"1,400 $", "1,400"}, Shown{"1000 $", "1,000"},
                        Shown{"999 $", "999"}, Shown{"0 $", "0"}, Shown{"25000 $", "25,000"},
                        Shown{"2147483647 $", "2,147,483,647"}, Shown{"-1234 $", "-1,234"},
                        Shown{"1000", "1000"}, Shown{"12.50 $", "12.50"}, Shown{"Completed", "Completed"},
                        Shown{"x1000 $", "x1000"}}) {
    t.text = k.text;
    EXPECT_EQ(t.shownText(), k.shown) << k.text;
  }
  t.text = "1000 $";
  EXPECT_EQ(draw(ui).quads.size(), 5u) << "the comma is drawn";
  EXPECT_EQ(t.text, "1000 $");
}

TEST(UiGroup, APanelFadesAndSlidesInWhenShownAndRestsWhereItBelongs) {
  UiWorld ui(1280, 720);
  Canvas& c = ui.canvas();
  Image& card = ui.box("Card", c.object(), {0, 100}, {300, 200});
  SceneObject& o = card.object();
  auto& group = o.addComponent<UiGroup>();
  group.fadeSeconds = 0.2f;
  Image& inner = ui.box("Inner", o, {0, 0}, {100, 50});
  o.setActive(false);
  ui.frame();
  o.setActive(true);
  EXPECT_FLOAT_EQ(inner.drawColor().a, 0.0f);
  EXPECT_FLOAT_EQ(o.getComponent<UiRect>()->anchoredPosition.y, 70.0f);
  for (int i = 0; i < 6; ++i) ui.frame();  // 0.1 s
  EXPECT_GT(inner.drawColor().a, 0.5f);
  EXPECT_LT(inner.drawColor().a, 1.0f);
  // Hidden half-way, it goes back to its place; shown again, it arrives there.
  o.setActive(false);
  EXPECT_FLOAT_EQ(o.getComponent<UiRect>()->anchoredPosition.y, 100.0f);
  o.setActive(true);
  for (int i = 0; i < 20; ++i) ui.frame();
  EXPECT_FLOAT_EQ(inner.drawColor().a, 1.0f);
  EXPECT_FLOAT_EQ(o.getComponent<UiRect>()->anchoredPosition.y, 100.0f);
}
