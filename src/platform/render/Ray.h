// A half-line in world space: where a screen point looks, or a line-of-sight query.
#pragma once

#include "platform/core/Math.h"

namespace platform {

struct Ray {
  Vec3 origin;
  /// Unit length when made by a camera.
  Vec3 direction = Vec3::forward();

  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
