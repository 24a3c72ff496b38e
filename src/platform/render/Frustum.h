// The six planes of a camera's view volume, for culling boxes.
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace platform {

struct Frustum {
  /// a·x + b·y + c·z + d >= 0 inside; normals point inwards.
  std::array<std::array<float, 4>, 6> planes{};

  /// From a combined projection × view matrix (OpenGL clip space).
  static Frustum fromMatrix(const Mat4& viewProjection);
  /// True when some of the box may be inside (conservative: never false for a box that is).
  bool intersects(const Bounds& box) const;
  /// True when the whole box is inside (so `intersects` holds for any box within it).
  bool encloses(const Bounds& box) const;
  bool contains(Vec3 point) const;
};

/// The part of the screen a box covers, in 0..1 each way (x right, y up), clamped to the
/// screen; empty when the box lies off it or wholly behind the eye. A box reaching behind
/// the eye is cut there first.
struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};
ScreenRect screenRectOf(const Mat4& viewProjection, const Bounds& box);

}  // namespace platform
