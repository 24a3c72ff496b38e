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
  bool contains(Vec3 point) const;
};

}  // namespace platform
