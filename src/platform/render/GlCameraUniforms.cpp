// The uniforms every program takes once per camera: matrices, target size, the sun, the
// lamps in the program's slots, fog and the shadow lookup.
#include <algorithm>

#include "platform/render/GlBackendImpl.h"

namespace platform {

using gl::api;
using gl::setMatrix;
using gl::setVec3;

void GlBackend::Impl::bindFrame(Program& p) {
  if (p.frameStamp == cameraStamp) return;
  p.frameStamp = cameraStamp;
  const CameraView& v = *view;
  setMatrix(p.viewProj, viewProj);
  setMatrix(p.invViewProj, viewProj.inverse());
  if (p.screenSize >= 0)
    api.Uniform2f(p.screenSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
  setVec3(p.cameraPos, v.position);
  Vec3 sunDir = v.sun.present ? v.sun.direction : Vec3{0, -1, 0};
  setVec3(p.sunDir, sunDir);
  setVec3(p.sunColor, v.sun.present ? v.sun.color : Vec3{});
  setVec3(p.ambient, {v.ambient.r, v.ambient.g, v.ambient.b});
  if (p.fog >= 0) api.Uniform4f(p.fog, v.fogColor.r, v.fogColor.g, v.fogColor.b, v.fogDensity);
  const int n = std::min(static_cast<int>(v.lamps.size()), p.lampSlots);
  if (p.lampSlots > 0 && p.lampPos >= 0) {
    // Slots past the lamps stay black with a tiny reach, so they add nothing.
    float pos[kMaxLamps * 4] = {}, col[kMaxLamps * 4] = {}, dir[kMaxLamps * 4] = {};
    for (int i = n; i < p.lampSlots; ++i) col[i * 4 + 3] = 1e-3f;
    for (int i = 0; i < n; ++i) {
      const LampItem& l = v.lamps[static_cast<size_t>(i)];
      float type = l.type == LightType::Spot ? 2.0f : 1.0f;
      float* a = pos + i * 4;
      float* b = col + i * 4;
      float* c = dir + i * 4;
      a[0] = l.position.x, a[1] = l.position.y, a[2] = l.position.z, a[3] = type;
      b[0] = l.color.x, b[1] = l.color.y, b[2] = l.color.z, b[3] = l.range;
      c[0] = l.direction.x, c[1] = l.direction.y, c[2] = l.direction.z, c[3] = l.spotCos;
    }
    api.Uniform4fv(p.lampPos, p.lampSlots, pos);
    if (p.lampColor >= 0) api.Uniform4fv(p.lampColor, p.lampSlots, col);
    if (p.lampDir >= 0) api.Uniform4fv(p.lampDir, p.lampSlots, dir);
  }
  setMatrix(p.shadowMatrix, shadowMatrix);
  if (p.shadowBias >= 0) api.Uniform1f(p.shadowBias, shadowBias);
}

}  // namespace platform
