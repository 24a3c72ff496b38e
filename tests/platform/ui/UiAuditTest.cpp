// The on-screen audit: what counts as seen, and each kind of fault it reports, on small
// screens built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UiTestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/OverlayContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAudit.h"

using namespace platform;
using uitest::UiWorld;

namespace {

Text& label(UiWorld& ui, const std::string& name, SceneObject& parent, Vec2 position,
            Vec2 size, const std::string& words, int fontSize = 30) {
  SceneObject& o = ui.world.create(name, &parent);
  auto& r = o.addComponent<UiRect>();
  r.anchoredPosition = position;
  r.sizeDelta = size;
  auto& t = o.addComponent<Text>();
  t.text = words;
  t.fontSize = fontSize;
  t.alignment = TextAnchor::MiddleCenter;
  t.horizontalOverflow = HorizontalWrapMode::Overflow;
  return t;
}

// "kind: path path" for each finding, sorted, so a table can name what it expects.
std::vector<std::string> findings(const AuditReport& r) {
  std::vector<std::string> out;
  for (const AuditFinding& f : r.findings) {
    std::string s = f.kind + ":";
    for (int id : f.elements)
      s += " " + (id < 0 ? "banner" : r.elements[static_cast<size_t>(id)].path);
    out.push_back(s);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool seen(const AuditReport& r, const std::string& path) {
  return std::any_of(r.elements.begin(), r.elements.end(),
                     [&](const AuditElement& e) { return e.path == path; });
}

}  // namespace

TEST(UiAudit, ACleanScreenHasNoFindingsAndListsWhatIsSeenWithTextInk) {
  UiWorld ui(800, 480);
  Canvas& c = ui.canvas();
  Image& panel = ui.box("Panel", c.object(), {0, 0}, {600, 300});
  label(ui, "Title", panel.object(), {0, 100}, {500, 60}, "GARAGE");
  Image& b = ui.box("Play", panel.object(), {0, -60}, {240, 80});
  b.object().addComponent<Button>();
  label(ui, "Label", b.object(), {0, 0}, {240, 80}, "PLAY");
  ui.frame();
  const AuditReport r = auditUi(ui.world.scene(), {800, 480}, {}, {});
  EXPECT_TRUE(r.findings.empty()) << findings(r).front();
  ASSERT_TRUE(seen(r, "/Canvas/Panel/Title"));
  for (const AuditElement& e : r.elements)
    if (e.path == "/Canvas/Panel/Title") {
      // The ink of six capitals, not the 500-unit rectangle; the canvas is scaled to
      // 800x480 from 1280x720, so 30 units are about 19 pixels.
      EXPECT_LT(e.box.width, 200.0f);
      EXPECT_NEAR(e.pixelSize, 30.0f * std::sqrt(800.0f / 1280.0f * 480.0f / 720.0f), 0.5f);
    }
}

TEST(UiAudit, EachKindOfFaultIsReportedWithTheElementsItConcerns) {
  UiWorld ui(800, 480);
  Canvas& c = ui.canvas();
  SceneObject& root = c.object();
  // Two texts on each other, one across a button that is not its own.
  label(ui, "A", root, {-300, 0}, {200, 50}, "COINS");
  label(ui, "B", root, {-290, 5}, {200, 50}, "LOCKED");
  Image& buy = ui.box("Buy", root, {0, 0}, {200, 80});
  buy.object().addComponent<Button>();
  label(ui, "Price", root, {0, 0}, {100, 40}, "1,400");
  // Half off the right edge; tiny; under the banner strip at the top.
  label(ui, "Edge", root, {620, -100}, {100, 40}, "NEXT");
  label(ui, "Tiny", root, {0, -250}, {300, 40}, "hint", 12);
  label(ui, "Top", root, {0, 330}, {300, 40}, "TITLE");
  // A picture drawn over half of a text.
  label(ui, "Under", root, {300, -250}, {200, 40}, "BEHIND");
  ui.box("Cover", root, {360, -250}, {100, 100});
  // Two tiles whose names are set to overflow a narrow rectangle: the short one stays on
  // its tile, the long one runs off it into the gap before the next, meeting no ink there.
  Image& fits = ui.box("Fits", root, {-340, -150}, {160, 70});
  label(ui, "Name", fits.object(), {0, 0}, {80, 30}, "Steel rim");
  Image& spills = ui.box("Spills", root, {-100, -150}, {160, 70});
  label(ui, "Name", spills.object(), {0, 0}, {80, 30}, "White aero rims");
  ui.frame();
  const std::vector<AuditBox> banners{{200, 0, 400, 40}};
  const AuditReport r = auditUi(ui.world.scene(), {800, 480}, banners, {});
  const std::vector<std::string> expected = {
      "covered: /Canvas/Under /Canvas/Cover",
      "outside: /Canvas/Edge",
      "over-control: /Canvas/Buy /Canvas/Price",
      "overlap: /Canvas/A /Canvas/B",
      "small-text: /Canvas/Tiny",
      "spills: /Canvas/Spills/Name /Canvas/Spills",
      "under-banner: /Canvas/Top banner",
  };
  EXPECT_EQ(findings(r), expected);
}

TEST(UiAudit, WhatIsHiddenOrDimmedBehindAPanelIsNotAuditedButAFaintVeilHidesNothing) {
  UiWorld ui(1280, 720);
  Canvas& c = ui.canvas();
  label(ui, "Menu", c.object(), {0, 0}, {400, 60}, "MAIN MENU");
  label(ui, "Side", c.object(), {-500, 0}, {200, 60}, "SHOP");
  Image& dim = ui.box("Dim", c.object(), {0, 0}, {4000, 4000});
  dim.color = Color(0, 0, 0, 0.7f);
  Image& popup = ui.box("Popup", c.object(), {0, 0}, {600, 300});
  label(ui, "Ask", popup.object(), {0, 0}, {500, 60}, "BUY THIS CAR?");
  ui.frame();
  AuditReport r = auditUi(ui.world.scene(), {1280, 720}, {}, {});
  EXPECT_FALSE(seen(r, "/Canvas/Menu"));
  EXPECT_FALSE(seen(r, "/Canvas/Side"));
  EXPECT_TRUE(seen(r, "/Canvas/Popup/Ask"));
  EXPECT_TRUE(r.findings.empty());

  // Through a faint veil the menu is still the screen, and the veil, a backdrop, is no
  // fault for covering the whole screen and more; the popup's own picture hides the title.
  dim.color = Color(0, 0, 0, 0.3f);
  r = auditUi(ui.world.scene(), {1280, 720}, {}, {});
  EXPECT_FALSE(seen(r, "/Canvas/Menu"));
  EXPECT_TRUE(seen(r, "/Canvas/Side"));
  EXPECT_TRUE(r.findings.empty()) << findings(r).front();
}

TEST(UiAudit, OverlayLabelsAreTextsToo) {
  UiWorld ui(800, 480);
  Canvas& c = ui.canvas();
  label(ui, "Coins", c.object(), {-580, 355}, {80, 40}, "1,400");
  ui.frame();
  const std::vector<OverlayLabelRecord> labels{{Rect(0, 0, 60, 14), "60 FPS", 13}};
  const AuditReport r = auditUi(ui.world.scene(), {800, 480}, {}, labels);
  const std::vector<std::string> expected = {"overlap: /Canvas/Coins overlay:60 FPS",
                                             "small-text: overlay:60 FPS"};
  EXPECT_EQ(findings(r), expected);
}
