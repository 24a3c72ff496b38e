#include "platform/render/Frustum.h"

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

bool Frustum::contains(Vec3 q) const {
  for (const auto& p : planes)
    if (p[0] * q.x + p[1] * q.y + p[2] * q.z + p[3] < 0.0f) return false;
  return true;
}

}  // namespace platform
