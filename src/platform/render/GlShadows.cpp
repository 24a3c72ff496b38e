// The sun's shadow: a depth map drawn from the sun around the near part of each camera's
// view, which lit programs then sample.
#include <cmath>

#include "platform/render/GlBackendImpl.h"

namespace platform {

using gl::api;

GLuint GlBackend::Impl::nextShadowMap(int size) {
  shadowTurn = (shadowTurn + 1) % kShadowMaps;
  GLuint& shadowFbo = shadowFbos[shadowTurn];
  shadowTexture = shadowTextures[shadowTurn];
  if (shadowFbo && shadowSizes[shadowTurn] == size) return shadowFbo;
  if (!shadowFbo) {
    api.GenFramebuffers(1, &shadowFbo);
    api.GenTextures(1, &shadowTextures[shadowTurn]);
    shadowTexture = shadowTextures[shadowTurn];
  }
  shadowSizes[shadowTurn] = size;
  api.BindTexture(GL_TEXTURE_2D, shadowTexture);
  api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  gl::setSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  api.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  api.DrawBuffer(GL_NONE);
  api.ReadBuffer(GL_NONE);
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return shadowFbo;
}

void GlBackend::Impl::shadowPass(const CameraView& v) {
  shadowOn = false;
  if (!v.sun.present || !v.sun.shadows || v.shadowCasters.empty()) return;
  const GLuint fbo = nextShadowMap(v.shadowResolution);
  // An orthographic box along the sun around the part of the view nearest the camera,
  // snapped to whole shadow-map texels so the edges do not crawl as the camera moves.
  const float radius = v.shadowDistance * 0.5f;
  Vec3 centre = v.position + v.forward * radius;
  Quat rotation = Quat::lookRotation(
      v.sun.direction, std::fabs(v.sun.direction.y) > 0.99f ? Vec3::forward() : Vec3::up());
  Mat4 lightView = Mat4::view({0, 0, 0}, rotation);
  Vec3 c = lightView.multiplyPoint(centre);
  const float texel = 2.0f * radius / static_cast<float>(v.shadowResolution);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float depthReach = radius * 4.0f + 100.0f;
  Mat4 projection = Mat4::orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                       -c.z - depthReach, -c.z + depthReach);
  shadowMatrix = projection * lightView;
  shadowBias = texel * 1.5f;
  api.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  api.Viewport(0, 0, v.shadowResolution, v.shadowResolution);
  api.DepthMask(GL_TRUE);
  api.Clear(GL_DEPTH_BUFFER_BIT);
  // Both sides go into the map: open shapes (a wall made of a quad) must cast too.
  api.Disable(GL_CULL_FACE);
  api.Disable(GL_BLEND);
  api.Enable(GL_POLYGON_OFFSET_FILL);
  api.PolygonOffset(1.5f, 3.0f);
  api.UseProgram(depthProgram.id);
  gl::setMatrix(depthProgram.viewProj, shadowMatrix);
  drawItems(v.shadowCasters, true);
  api.Disable(GL_POLYGON_OFFSET_FILL);
  api.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
  api.BindTexture(GL_TEXTURE_2D, shadowTexture);
  api.ActiveTexture(GL_TEXTURE0);
  shadowOn = true;
}

}  // namespace platform
