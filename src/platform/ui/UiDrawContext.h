// What a graphic draws into: the frame's screen-space draw list and the size of the screen
// it is for. Graphics work in their own rectangle's space; this maps them to the window.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Affine2.h"

namespace platform {

struct UiDrawContext {
  DrawList2D& list;
  /// Pixels.
  Vec2 screenSize;

  /// Adds a quad (or a triangle, with the last two corners equal) whose corners are given
  /// in a graphic's own space (y up), mapped to the screen by `toScreen`. `uv` pairs with
  /// the corners (v runs down the texture). Corner order is fixed up so every quad winds
  /// the same way on screen, even for mirrored scales.
  void addQuad(const Affine2& toScreen, const Vec2 local[4], const Vec2 uv[4], Color color,
               std::shared_ptr<const Texture> texture = nullptr, bool alphaOnly = false);
};

}  // namespace platform
