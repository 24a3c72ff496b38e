#include "platform/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace platform {

Frustum Frustum::fromMatrix(const Mat4& m) {
  // Each plane is the last row plus or minus another row of the matrix.
  Frustum f;
  auto row = [&](int r) {
    return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)};
  };
  auto w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    auto r = row(axis);
    for (int s = 0; s < 2; ++s) {
      auto& p = f.planes[static_cast<size_t>(axis * 2 + s)];
      float sign = s == 0 ? 1.0f : -1.0f;
      for (int i = 0; i < 4; ++i) p[i] = w[i] + sign * r[i];
      float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 0.0f)
        for (float& v : p) v /= len;
    }
  }
  return f;
}

bool Frustum::intersects(const Bounds& box) const {
  for (const auto& p : planes) {
    float r = box.extents.x * std::fabs(p[0]) + box.extents.y * std::fabs(p[1]) +
              box.extents.z * std::fabs(p[2]);
    float d = p[0] * box.center.x + p[1] * box.center.y + p[2] * box.center.z + p[3];
    if (d < -r) return false;
  }
  return true;
}

bool Frustum::encloses(const Bounds& box) const {
  for (const auto& p : planes) {
    float r = box.extents.x * std::fabs(p[0]) + box.extents.y * std::fabs(p[1]) +
              box.extents.z * std::fabs(p[2]);
    float d = p[0] * box.center.x + p[1] * box.center.y + p[2] * box.center.z + p[3];
    if (d < r) return false;
  }
  return true;
}

bool Frustum::contains(Vec3 q) const {
  for (const auto& p : planes)
    if (p[0] * q.x + p[1] * q.y + p[2] * q.z + p[3] < 0.0f) return false;
  return true;
}

ScreenRect screenRectOf(const Mat4& m, const Bounds& box) {
  // The box's corners in clip space; its edges clipped at a plane just in front of the eye,
  // so a box reaching behind the camera (a floor under it) still gives its true extent.
  struct Clip {
    float x, y, w;
  };
  Clip c[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 p{box.center.x + ((i & 1) ? box.extents.x : -box.extents.x),
                 box.center.y + ((i & 2) ? box.extents.y : -box.extents.y),
                 box.center.z + ((i & 4) ? box.extents.z : -box.extents.z)};
    c[i] = {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3)};
  }
  constexpr float kNear = 1e-3f;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  auto add = [&](const Clip& q) {
    x0 = std::min(x0, q.x / q.w);
    x1 = std::max(x1, q.x / q.w);
    y0 = std::min(y0, q.y / q.w);
    y1 = std::max(y1, q.y / q.w);
  };
  for (const Clip& q : c)
    if (q.w > kNear) add(q);
  // The twelve edges: corners that differ in one bit.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1) {
      const int j = i | bit;
      if (j == i) continue;
      const Clip& a = c[i];
      const Clip& b = c[j];
      if ((a.w > kNear) == (b.w > kNear)) continue;
      const float t = (kNear - a.w) / (b.w - a.w);
      add({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, kNear});
    }
  if (x1 < x0) return ScreenRect{0, 0, 0, 0};  // wholly behind the eye
  ScreenRect r{std::max(0.0f, x0 * 0.5f + 0.5f), std::max(0.0f, y0 * 0.5f + 0.5f),
               std::min(1.0f, x1 * 0.5f + 0.5f), std::min(1.0f, y1 * 0.5f + 0.5f)};
  if (r.empty()) return ScreenRect{0, 0, 0, 0};
  return r;
}

}  // namespace platform
