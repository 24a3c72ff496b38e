// An axis-aligned box (centre and half-sizes): mesh extents and what culling tests.
#pragma once

#include <cmath>

#include "platform/core/Math.h"

namespace platform {

struct Bounds {
  Vec3 center;
  /// Half the size on each axis; never negative.
  Vec3 extents;

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  bool contains(Vec3 p) const {
    Vec3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y &&
           std::fabs(d.z) <= extents.z;
  }
  bool intersects(const Bounds& o) const {
    return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
           std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
  }
  /// Grows to take in `p`.
  void encapsulate(Vec3 p) { *this = fromMinMax(Vec3::min(min(), p), Vec3::max(max(), p)); }
  void encapsulate(const Bounds& b) {
    *this = fromMinMax(Vec3::min(min(), b.min()), Vec3::max(max(), b.max()));
  }
  /// The box around this box after `m` (an affine transform): it may be larger than the
  /// transformed shape, never smaller.
  Bounds transformed(const Mat4& m) const {
    Vec3 c = m.multiplyPoint(center);
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
      float v = std::fabs(m.at(row, 0)) * extents.x + std::fabs(m.at(row, 1)) * extents.y +
                std::fabs(m.at(row, 2)) * extents.z;
      (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
    }
    return {c, e};
  }
};

}  // namespace platform
