// The uniforms every program takes once per camera: matrices, target size, the sun, the
// lamps in the program's slots, fog and the shadow lookup.
#include <algorithm>
#include <cmath>

#include "platform/render/GlBackendImpl.h"

namespace platform {

using gl::api;

namespace {

// Inverse of a 3 x 3 matrix (rows); false when it has none.
bool invert3(const float a[3][3], float out[3][3]) {
  const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                    a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                    a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  if (std::fabs(det) < 1e-12f) return false;
  const float k = 1.0f / det;
  out[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * k;
  out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
  out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
  out[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * k;
  out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
  out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
  out[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * k;
  out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
  out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
  return true;
}

// The matrix taking a pixel's (ndc x, ndc y, 1) to the world direction of its view ray.
// Only the projection's x, y and w rows are used: an oblique near plane (a mirror's) only
// changes the z row, and unprojecting through its skewed far plane gives no direction.
void skyRay(const Mat4& projection, const Mat4& view, float out[9]) {
  float a[3][3], ai[3][3], l[3][3], li[3][3];
  const int rows[3] = {0, 1, 3};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      a[r][c] = projection.at(rows[r], c);
      l[r][c] = view.at(r, c);
    }
  if (!invert3(a, ai) || !invert3(l, li)) {
    // A parallel projection: every pixel looks along the view's forward (eye -z).
    for (int i = 0; i < 9; ++i) out[i] = 0;
    const Vec3 f = view.inverse().multiplyVector({0, 0, -1});
    out[6] = f.x, out[7] = f.y, out[8] = f.z;
    return;
  }
  // Column-major for GL: out[c * 3 + r] = (li * ai)[r][c].
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      float v = 0;
      for (int k = 0; k < 3; ++k) v += li[r][k] * ai[k][c];
      out[c * 3 + r] = v;
    }
}

}  // namespace
using gl::setMatrix;
using gl::setVec3;

void GlBackend::Impl::bindFrame(Program& p) {
  if (p.frameStamp == cameraStamp) return;
  p.frameStamp = cameraStamp;
  const CameraView& v = *view;
  setMatrix(p.viewProj, viewProj);
  setMatrix(p.invViewProj, viewProj.inverse());
  if (p.skyRay >= 0) {
    float ray[9];
    skyRay(v.projection, v.view, ray);
    api.UniformMatrix3fv(p.skyRay, 1, GL_FALSE, ray);
  }
  if (p.screenSize >= 0)
    api.Uniform2f(p.screenSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
  setVec3(p.cameraPos, v.position);
  Vec3 sunDir = v.sun.present ? v.sun.direction : Vec3{0, -1, 0};
  setVec3(p.sunDir, sunDir);
  setVec3(p.sunColor, v.sun.present ? v.sun.color : Vec3{});
  setVec3(p.ambient, {v.ambient.r, v.ambient.g, v.ambient.b});
  if (p.fog >= 0) api.Uniform4f(p.fog, v.fogColor.r, v.fogColor.g, v.fogColor.b, v.fogDensity);
  if (p.skyLods >= 0) api.Uniform1f(p.skyLods, static_cast<float>(skyLight.levels - 1));
  setMatrix(p.shadowMatrix, shadowMatrix);
  if (p.shadowBias >= 0) api.Uniform1f(p.shadowBias, shadowBias);
}

void GlBackend::Impl::bindLamps(Program& p, uint32_t mask) {
  if (p.lampSlots <= 0 || p.lampPos < 0) return;
  if (p.lampStamp == cameraStamp && p.lampMask == mask) return;
  p.lampStamp = cameraStamp;
  p.lampMask = mask;
  const CameraView& v = *view;
  {
    // Slots past the lamps stay black with a tiny reach, so they add nothing.
    float pos[kMaxLamps * 4] = {}, col[kMaxLamps * 4] = {}, dir[kMaxLamps * 4] = {};
    for (int i = 0; i < p.lampSlots; ++i) col[i * 4 + 3] = 1e-3f;
    int i = 0;
    for (size_t k = 0; k < v.lamps.size() && k < kMaxLamps && i < p.lampSlots; ++k) {
      if (!(mask & (1u << k))) continue;
      const LampItem& l = v.lamps[k];
      float type = l.type == LightType::Spot ? 2.0f : 1.0f;
      float* a = pos + i * 4;
      float* b = col + i * 4;
      float* c = dir + i * 4;
      a[0] = l.position.x, a[1] = l.position.y, a[2] = l.position.z, a[3] = type;
      b[0] = l.color.x, b[1] = l.color.y, b[2] = l.color.z, b[3] = l.range;
      c[0] = l.direction.x, c[1] = l.direction.y, c[2] = l.direction.z, c[3] = l.spotCos;
      ++i;
    }
    api.Uniform4fv(p.lampPos, p.lampSlots, pos);
    if (p.lampColor >= 0) api.Uniform4fv(p.lampColor, p.lampSlots, col);
    if (p.lampDir >= 0) api.Uniform4fv(p.lampDir, p.lampSlots, dir);
  }
}

}  // namespace platform
