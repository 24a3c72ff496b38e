/*
 * Flattens the active UI into a list of screen boxes, in pixels with y down, and reports where
 * they clash. auditUi() gathers items through collect() and from the overlay labels, marks those
 * hidden by later pictures, then tests the remaining ones singly and in pairs. An item's place in
 * the list stands for its drawing order, which the hiding and covering tests depend on. Findings
 * refer to elements by their index in the report and to banners by negative numbers; describe()
 * and toJson() turn both back into readable form.
 */
#include "platform/ui/UiAudit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/OverlayContext.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Button.h"

namespace platform {

namespace {

// Only `element` reaches the report; the other fields serve the tests. `object` stays null for
// overlay labels, so code that walks up the tree has to allow for that.
struct Item {
  AuditElement element;
  const SceneObject* object = nullptr;
  float alpha = 1;
  bool picture = false;  // an Image (may hide what is under it)
  /// Texts: the rectangle they are set in (the ink may run past it when they overflow).
  AuditBox frame;
};

// All four corners are transformed because a rotated rectangle can have its extremes at any of
// them. The result is flipped to y down: on a screen 600 high, a box from y 500 to 550 gets its
// top at 50.
AuditBox boxOf(const RectLayout& layout, const Rect& local, float screenHeight) {
  const Vec2 pts[4] = {layout.toScreen.apply(local.min()),
                       layout.toScreen.apply({local.xMax(), local.yMin()}),
                       layout.toScreen.apply(local.max()),
                       layout.toScreen.apply({local.xMin(), local.yMax()})};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const Vec2& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, screenHeight - y1, x1 - x0, y1 - y0};
}

// The size of the shared part of two boxes (0 when they do not meet).
AuditBox intersection(const AuditBox& a, const AuditBox& b) {
  const float x0 = std::max(a.x, b.x), x1 = std::min(a.right(), b.right());
  const float y0 = std::max(a.y, b.y), y1 = std::min(a.bottom(), b.bottom());
  // Boxes that merely share an edge do not meet.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool meets(const AuditBox& a, const AuditBox& b, float tolerance) {
  const AuditBox i = intersection(a, b);
  // Both sides must exceed the tolerance, so with a tolerance of 2 an overlap 1 pixel high is
  // ignored however long it is.
  return i.width > tolerance && i.height > tolerance;
}

bool contains(const AuditBox& outer, const AuditBox& inner, float tolerance) {
  return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
         inner.right() <= outer.right() + tolerance && inner.bottom() <= outer.bottom() + tolerance;
}

// Climbs from `o` to the root. A null `o` gives false, which is what an overlay label's missing
// object leads to.
bool isAncestorOrSelf(const SceneObject* ancestor, const SceneObject* o) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

const char* controlName(const Selectable& s) {
  if (dynamic_cast<const Button*>(&s)) return "Button";
  if (dynamic_cast<const Toggle*>(&s)) return "Toggle";
  if (dynamic_cast<const Slider*>(&s)) return "Slider";
  if (dynamic_cast<const Dropdown*>(&s)) return "Dropdown";
  return "Selectable";
}

void collect(const SceneObject& object, const RectLayout& layout, float screenHeight,
             const AuditRules& rules, std::vector<Item>& items, int& order) {
  // Returning here leaves out the object's whole subtree, not just its own components.
  if (std::find(rules.leaveOut.begin(), rules.leaveOut.end(), &object) != rules.leaveOut.end())
    return;
  for (auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* text = dynamic_cast<Text*>(c.get())) {
      // Text this faint counts as not drawn; images below use the same limit.
      if (text->text.empty() || text->drawColor().a < 0.02f) continue;
      const TextLayoutResult glyphs = text->layout(layout);
      if (glyphs.glyphs.empty()) continue;
      // Starts from a real glyph rather than an empty rectangle, which would stretch the ink box
      // to the origin.
      Rect ink = glyphs.glyphs.front().box;
      for (const GlyphQuad& g : glyphs.glyphs) {
        const float x0 = std::min(ink.xMin(), g.box.xMin()), x1 = std::max(ink.xMax(), g.box.xMax());
        const float y0 = std::min(ink.yMin(), g.box.yMin()), y1 = std::max(ink.yMax(), g.box.yMax());
        ink = Rect(x0, y0, x1 - x0, y1 - y0);
      }
      Item item;
      item.element.kind = AuditElement::Kind::Text;
      item.element.text = text->text;
      // The size after best fit, in screen pixels: 14 units at a scale of 1.5 are reported as 21.
      const float ppu = layout.toScreen.uniformScale();
      item.element.pixelSize =
          static_cast<float>(text->styleFor(layout.rect, ppu).fontSize) * ppu;
      item.element.box = boxOf(layout, ink, screenHeight);
      item.frame = boxOf(layout, layout.rect, screenHeight);
      item.object = &object;
      item.alpha = text->drawColor().a;
      // Raised only when an item is kept, so `order` equals the item's index in the list.
      item.element.order = order++;
      items.push_back(std::move(item));
    } else if (auto* image = dynamic_cast<Image*>(c.get())) {
      const float alpha = image->drawColor().a;
      if (alpha < 0.02f) continue;
      // A filled picture at zero shows nothing, so it can neither clash nor hide.
      if (image->type == ImageType::Filled && image->fillAmount() <= 0.0f) continue;
      Item item;
      item.element.kind = AuditElement::Kind::Image;
      item.element.box = boxOf(layout, layout.rect, screenHeight);
      item.object = &object;
      item.alpha = alpha;
      // A partly filled picture (a bar, a countdown ring) hides only its filled part;
      // count it as seen through.
      item.picture = image->type == ImageType::Simple;
      item.element.order = order++;
      items.push_back(std::move(item));
    } else if (auto* control = dynamic_cast<Selectable*>(c.get())) {
      Item item;
      item.element.kind = AuditElement::Kind::Control;
      item.element.control = controlName(*control);
      item.element.box = boxOf(layout, layout.rect, screenHeight);
      item.object = &object;
      item.element.order = order++;
      items.push_back(std::move(item));
    }
  }
  // Children follow their parent's own components, so they count as drawn over it.
  for (const SceneObject* child : object.children())
    if (child->activeInHierarchy())
      collect(*child, layoutChild(layout, *child), screenHeight, rules, items, order);
}

}  // namespace

AuditReport auditUi(const Scene& scene, Vec2 screenSize, const std::vector<AuditBox>& banners,
                    const std::vector<OverlayLabelRecord>& labels, const AuditRules& rules) {
  std::vector<Item> items;
  int order = 0;
  for (Canvas* canvas : sortedRootCanvases(scene))
    collect(canvas->object(), canvas->rootLayout(screenSize), screenSize.y, rules, items,
            order);
  // Appended after all canvases, so labels count as drawn on top. Their boxes are taken as they
  // come, with no flip, and since `picture` stays false they hide nothing.
  for (const OverlayLabelRecord& l : labels) {
    Item item;
    item.element.kind = AuditElement::Kind::Label;
    item.element.path = "overlay:" + l.text;
    item.element.text = l.text;
    item.element.pixelSize = l.pixelSize;
    item.element.box = {l.box.x, l.box.y, l.box.width, l.box.height};
    item.element.order = order++;
    items.push_back(std::move(item));
  }
  const AuditBox screen{0, 0, screenSize.x, screenSize.y};
  const float tol = rules.tolerance;
  // Has to run before the hiding passes, which read `backdrop`. Only an image that covers the
  // whole screen, within the tolerance, is one.
  for (Item& it : items) {
    if (it.object) it.element.path = it.object->path();
    it.element.backdrop = it.element.kind == AuditElement::Kind::Image &&
                          contains(it.element.box, screen, tol);
  }

  // What a picture drawn later wholly hides is not seen; a backdrop that is not opaque
  // (a dimming layer) hides nothing. A control's own pictures and a text's own children
  // are part of it.
  std::vector<bool> hidden(items.size(), false);
  // Under a dimming layer over the whole screen is the screen a panel was opened from: it is
  // seen only as a background, so what lies on it is no fault of the panel above.
  for (size_t i = items.size(); i-- > 0;)
    if (items[i].element.backdrop && items[i].picture && items[i].alpha >= rules.dimAlpha) {
      // The search runs from the last item down and stops at the topmost dimming layer. Everything
      // before it is hidden, while the layer itself and what follows stay.
      for (size_t j = 0; j < i; ++j) hidden[j] = true;
      break;
    }
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    // Images have their own pass below, and labels, having no object, are never hidden here.
    if (a.element.kind == AuditElement::Kind::Image || !a.object) continue;
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& b = items[j];
      if (!b.picture || b.alpha < rules.opaqueAlpha || isAncestorOrSelf(a.object, b.object))
        continue;
      // One picture must cover the whole box by itself; two that each cover half leave the item
      // visible.
      if (contains(b.element.box, a.element.box, tol)) {
        hidden[i] = true;
        break;
      }
    }
  }
  // Pictures hidden behind a later opaque picture are of no interest either.
  for (size_t i = 0; i < items.size(); ++i) {
    // Unlike the pass above, this one does not look at ancestry: a panel wholly covered by its own
    // opaque child picture is dropped as well. Backdrops are kept.
    if (items[i].element.kind != AuditElement::Kind::Image || items[i].element.backdrop) continue;
    for (size_t j = i + 1; j < items.size() && !hidden[i]; ++j)
      if (items[j].picture && items[j].alpha >= rules.opaqueAlpha &&
          contains(items[j].element.box, items[i].element.box, tol))
        hidden[i] = true;
  }

  AuditReport report;
  report.banners = banners;
  // Holds pointers into `items`, which must not grow from here on.
  std::vector<const Item*> seen;
  for (size_t i = 0; i < items.size(); ++i)
    if (!hidden[i]) seen.push_back(&items[i]);
  // Copied in the order of `seen`, so an index into `seen` is also the element's id in the report.
  for (const Item* it : seen) report.elements.push_back(it->element);

  auto isText = [](const Item* it) {
    return it->element.kind == AuditElement::Kind::Text ||
           it->element.kind == AuditElement::Kind::Label;
  };
  auto add = [&](const char* kind, std::vector<int> ids) {
    report.findings.push_back({kind, std::move(ids)});
  };
  const int n = static_cast<int>(seen.size());
  // A text set to overflow may run past its rectangle, but its words must stay on the tile or
  // panel it is drawn on: past that edge they crowd the next one even when no ink meets.
  auto backing = [&](const Item& t) -> int {
    // Finds the nearest ancestor with a visible picture that is no backdrop. It starts at the
    // parent, so a picture on the text's own object is not considered.
    for (const SceneObject* o = t.object ? t.object->parent() : nullptr; o; o = o->parent())
      for (int k = 0; k < n; ++k)
        if (seen[k]->object == o && seen[k]->picture && !seen[k]->element.backdrop) return k;
    return -1;
  };
  for (int i = 0; i < n; ++i) {
    const Item& a = *seen[i];
    // Ink inside its own rectangle needs no further check, even if that rectangle sticks out of
    // the panel.
    if (a.element.kind != AuditElement::Kind::Text || contains(a.frame, a.element.box, tol))
      continue;
    const int k = backing(a);
    if (k >= 0 && !contains(seen[k]->element.box, a.element.box, tol)) add("spills", {i, k});
  }
  for (int i = 0; i < n; ++i) {
    const Item& a = *seen[i];
    const AuditBox& ab = a.element.box;
    if (!a.element.backdrop && !contains(screen, ab, tol)) add("outside", {i});
    // Banner k is stored as -1 - k: banner 0 becomes -1 and banner 1 becomes -2, leaving 0 and up
    // for elements.
    if (!a.element.backdrop)
      for (size_t k = 0; k < banners.size(); ++k)
        if (meets(ab, banners[k], tol)) add("under-banner", {i, -1 - static_cast<int>(k)});
    // The small allowance keeps rounding from failing a text that meets the limit: 11.9999 passes
    // a minimum of 12.
    if (isText(&a) && a.element.pixelSize + 1e-3f < rules.minTextPixels) add("small-text", {i});
    // Starting after i visits each pair once and makes b the one drawn later, which the "covered"
    // test needs.
    for (int j = i + 1; j < n; ++j) {
      const Item& b = *seen[j];
      const AuditBox& bb = b.element.box;
      if (!meets(ab, bb, tol)) continue;
      const bool at = isText(&a), bt = isText(&b);
      const bool ac = a.element.kind == AuditElement::Kind::Control;
      const bool bc = b.element.kind == AuditElement::Kind::Control;
      // The first matching branch decides, so a pair yields at most one finding.
      if (at && bt) {
        // A drop shadow is the same words a few pixels off.
        const bool shadow = a.element.text == b.element.text &&
                            std::fabs(ab.x - bb.x) <= 4 && std::fabs(ab.y - bb.y) <= 4;
        if (!shadow) add("overlap", {i, j});
      } else if ((at && bc) || (ac && bt)) {
        const Item& t = at ? a : b;
        const Item& c = at ? b : a;
        // A text inside the control's subtree is its caption and may lie on it. A label has no
        // object to show that it belongs, so it is reported whenever it meets a control.
        if (!t.object || !isAncestorOrSelf(c.object, t.object)) add("over-control", {i, j});
      } else if (ac && bc) {
        // Nesting in either direction is accepted, such as a button within a larger control.
        if (!isAncestorOrSelf(a.object, b.object) && !isAncestorOrSelf(b.object, a.object))
          add("controls-overlap", {i, j});
      } else if ((at || ac) && b.picture && b.alpha >= rules.opaqueAlpha && b.object &&
                 a.object && !isAncestorOrSelf(a.object, b.object) && !b.element.backdrop) {
        // A picture drawn after a text or control, over part of it.
        add("covered", {i, j});
      }
    }
  }
  return report;
}

nlohmann::json toJson(const AuditReport& report) {
  using nlohmann::json;
  auto rect = [](const AuditBox& b) {
    // Keeps one decimal: 12.34 becomes 12.3.
    auto r = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    return json::array({r(b.x), r(b.y), r(b.width), r(b.height)});
  };
  json elements = json::array();
  for (size_t i = 0; i < report.elements.size(); ++i) {
    const AuditElement& e = report.elements[i];
    json o;
    o["id"] = i;
    switch (e.kind) {
      case AuditElement::Kind::Text: o["kind"] = "text"; break;
      case AuditElement::Kind::Image: o["kind"] = "image"; break;
      case AuditElement::Kind::Control: o["kind"] = "control"; break;
      case AuditElement::Kind::Label: o["kind"] = "label"; break;
    }
    o["path"] = e.path;
    o["rect"] = rect(e.box);
    // The pixel size is written only beside a text, since images and controls have none.
    if (!e.text.empty()) {
      o["text"] = e.text;
      o["px"] = std::round(e.pixelSize * 10.0f) / 10.0f;
    }
    if (!e.control.empty()) o["control"] = e.control;
    if (e.backdrop) o["backdrop"] = true;
    elements.push_back(std::move(o));
  }
  json findings = json::array();
  // Elements are listed by path and banners by number, undoing the encoding from auditUi(): -2
  // becomes "banner 1".
  for (const AuditFinding& f : report.findings) {
    json ids = json::array();
    for (int id : f.elements)
      if (id >= 0)
        ids.push_back(report.elements[static_cast<size_t>(id)].path);
      else
        ids.push_back("banner " + std::to_string(-1 - id));
    findings.push_back({{"kind", f.kind}, {"elements", ids}, {"text", describe(report, f)}});
  }
  json banners = json::array();
  for (const AuditBox& b : report.banners) banners.push_back(rect(b));
  return {{"elements", elements}, {"findings", findings}, {"banners", banners}};
}

// The finding must come from this same report, because its ids are used as indexes without a range
// check.
std::string describe(const AuditReport& report, const AuditFinding& finding) {
  std::string out = finding.kind + ":";
  for (int id : finding.elements) {
    if (id < 0) {
      const AuditBox& b = report.banners[static_cast<size_t>(-1 - id)];
      out += " banner at " + std::to_string(static_cast<int>(b.x)) + "," +
             std::to_string(static_cast<int>(b.y)) + " " +
             std::to_string(static_cast<int>(b.width)) + "x" +
             std::to_string(static_cast<int>(b.height));
      continue;
    }
    const AuditElement& e = report.elements[static_cast<size_t>(id)];
    out += " " + e.path;
    if (!e.text.empty()) out += " \"" + e.text + "\"";
    if (finding.kind == "small-text")
      out += " (" + std::to_string(static_cast<int>(std::round(e.pixelSize))) + " px)";
    // Casting drops the fraction instead of rounding, so a left edge at 99.9 prints as 99.
    out += " [" + std::to_string(static_cast<int>(e.box.x)) + "," +
           std::to_string(static_cast<int>(e.box.y)) + " " +
           std::to_string(static_cast<int>(e.box.width)) + "x" +
           std::to_string(static_cast<int>(e.box.height)) + "]";
  }
  return out;
}

}  // namespace platform
