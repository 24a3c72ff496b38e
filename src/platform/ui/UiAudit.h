// What a player can see on a screen of the UI, and what of it they could not read or reach:
// every visible text, picture and control with its rectangle in window pixels, and the
// faults among them (texts on each other, a text across a control it is not part of,
// things off the screen or under an ad banner, text drawn too small to read).
//
// Visible means enabled, on an active object, not transparent, not wholly behind an opaque
// picture drawn later, and not under a dimming layer over the whole screen (the menu a
// panel was opened from); anything partly or wholly off the screen is a fault. A picture
// that covers the whole screen is a backdrop and never a fault itself.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace platform {

class Scene;
class SceneObject;
struct OverlayLabelRecord;

/// Window pixels, origin top left, y down (as banners are placed).
struct AuditBox {
  float x = 0, y = 0, width = 0, height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
};

struct AuditElement {
  enum class Kind { Text, Image, Control, Label };
  Kind kind = Kind::Text;
  /// The scene object's path ("/Canvas/Panel/Title"); overlay labels: "overlay:" + text.
  std::string path;
  /// Texts: the ink of the laid-out glyphs. Others: the whole rectangle.
  AuditBox box;
  /// Texts and labels: what they say, and the line height in window pixels.
  std::string text;
  float pixelSize = 0;
  /// Controls: "Button", "Toggle", "Slider" or "Dropdown".
  std::string control;
  /// Draw order, back to front.
  int order = 0;
  /// Whether it covers the whole screen (a backdrop or a dimming layer).
  bool backdrop = false;
};

struct AuditFinding {
  /// "overlap" (two texts), "over-control" (a text across a control it is not part of),
  /// "controls-overlap", "covered" (a text or control partly behind a picture drawn over
  /// it), "outside" (partly or wholly off the screen), "under-banner", "small-text",
  /// "spills" (a text running past its own rectangle and off the picture it is drawn on;
  /// the second element is that picture).
  std::string kind;
  /// Indices into AuditReport::elements; for "under-banner" the second is -1 - banner.
  std::vector<int> elements;
};

struct AuditRules {
  /// Texts drawn smaller than this line height in pixels cannot be read on a phone.
  float minTextPixels = 14.0f;
  /// Pictures at least this opaque hide what is under them.
  float opaqueAlpha = 0.9f;
  /// A picture over the whole screen at least this opaque puts what is under it in the
  /// background (a panel opened over a menu).
  float dimAlpha = 0.5f;
  /// Overlaps thinner than this (pixels) are touching edges, not a fault.
  float tolerance = 1.5f;
  /// Objects whose whole subtree is left out (the ads layer's own pictures of its banners).
  std::vector<const SceneObject*> leaveOut;
};

struct AuditReport {
  std::vector<AuditElement> elements;
  std::vector<AuditFinding> findings;
  std::vector<AuditBox> banners;
};

/// Audits the canvases of `scene` on a screen of `screenSize` pixels with banners at
/// `banners`, plus the overlay labels drawn this frame (`labels`, may be empty).
AuditReport auditUi(const Scene& scene, Vec2 screenSize, const std::vector<AuditBox>& banners,
                    const std::vector<OverlayLabelRecord>& labels, const AuditRules& rules = {});

/// {"elements": [...], "findings": [...], "banners": [...]}; each element has an "id"
/// (its index), "kind", "path", "rect" [x, y, w, h] and, for texts, "text" and "px";
/// each finding its "kind" and "elements" (paths, or "banner N").
nlohmann::json toJson(const AuditReport& report);

/// One line per finding, for test failures: "overlap: /A/B \"x\" and /A/C \"y\"".
std::string describe(const AuditReport& report, const AuditFinding& finding);

}  // namespace platform
