// A 2D affine map (rotation, scale, translation): how a UI rectangle's own space lands on
// the screen. Columns are the images of the x axis (a, b) and y axis (c, d), then the shift.
#pragma once

#include <cmath>

#include "platform/core/Math.h"

namespace platform {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  /// The map that applies `o` first, then this.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float determinant() const { return a * d - b * c; }
  /// How much lengths grow on average (the square root of the area scale).
  float uniformScale() const { return std::sqrt(std::fabs(determinant())); }
  /// False (out untouched) when the map squashes space flat, e.g. a zero scale.
  bool invert(Affine2& out) const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f) return false;
    float i = 1.0f / det;
    out = {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    return true;
  }
  static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
};

}  // namespace platform
