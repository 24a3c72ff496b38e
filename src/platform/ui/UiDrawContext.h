// What a graphic draws into: the frame's screen-space draw list and the size of the screen
// it is for. Graphics work in their own rectangle's space; this maps them to the window.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Affine2.h"

namespace platform {

/// How the state of the button (or toggle, or dropdown) above a graphic shows on it, for
/// drawing only: a pressed control sinks (drawn smaller and lower, darker, its shadow
/// shorter); a disabled one is greyed, with less contrast. Everything under the control
/// (its label, its icon) takes the same look.
struct ControlLook {
  /// 1 while the control is held down, else 0.
  float press = 0;
  bool disabled = false;

  /// How far a pressed control sinks, as a share of its height, and how much it shrinks.
  static constexpr float kSink = 0.05f;
  static constexpr float kShrink = 0.04f;
  /// A pressed control's shadow, as a share of its normal reach.
  static constexpr float kPressedShadow = 0.35f;

  /// Darkens or greys `quad`'s colour for this look.
  void apply(Quad2D& quad) const;
};

struct UiDrawContext {
  DrawList2D& list;
  /// Pixels.
  Vec2 screenSize;
  /// The look of the control above the graphic being drawn (set by the canvas walk).
  ControlLook look{};

  /// Adds a quad (or a triangle, with the last two corners equal) whose corners are given
  /// in a graphic's own space (y up), mapped to the screen by `toScreen`. `uv` pairs with
  /// the corners (v runs down the texture). Corner order is fixed up so every quad winds
  /// the same way on screen, even for mirrored scales.
  void addQuad(const Affine2& toScreen, const Vec2 local[4], const Vec2 uv[4], Color color,
               std::shared_ptr<const Texture> texture = nullptr, bool alphaOnly = false);
};

}  // namespace platform
