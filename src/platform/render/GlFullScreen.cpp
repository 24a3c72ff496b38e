// Passes that cover the whole target with one triangle: the sky behind what the opaque
// draws left empty, and image effects.
#include "platform/render/GlBackendImpl.h"

namespace platform {

using gl::api;

void GlBackend::Impl::drawFullScreenTriangle() {
  api.BindVertexArray(emptyVao);
  api.DrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
}

void GlBackend::Impl::drawSky(const CameraView& v) {
  if (!v.sky || !v.sky->shader() || v.sky->shader()->lighting != ShaderLighting::Sky) return;
  Program* p = program(*v.sky->shader(), v.sky->keywords(), false);
  if (!p) return;
  useProgram(*p, *v.sky);
  api.Enable(GL_DEPTH_TEST);
  api.Disable(GL_BLEND);
  api.Disable(GL_CULL_FACE);
  api.DepthMask(GL_FALSE);
  drawFullScreenTriangle();
  api.DepthMask(GL_TRUE);
}

void GlBackend::Impl::effectPass(const Material& pass, GLuint source) {
  if (!pass.shader()) return;
  Program* p = program(*pass.shader(), pass.keywords(), true);
  if (!p) return;
  useProgram(*p, pass);
  for (const PropertySlot& slot : p->properties)
    if (slot.name == "_MainTex") {
      api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
      api.BindTexture(GL_TEXTURE_2D, source);
      if (slot.stLocation >= 0) api.Uniform4f(slot.stLocation, 1, 1, 0, 0);
      api.ActiveTexture(GL_TEXTURE0);
    }
  api.Disable(GL_DEPTH_TEST);
  api.Disable(GL_BLEND);
  api.Disable(GL_CULL_FACE);
  drawFullScreenTriangle();
  api.Enable(GL_DEPTH_TEST);
}

}  // namespace platform
