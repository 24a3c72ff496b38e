// Passes that cover the whole target with one triangle: the sky behind what the opaque
// draws left empty, and image effects.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/render/GlBackendImpl.h"
#include "platform/render/GlPassTimes.h"

namespace platform {

using gl::api;

void GlBackend::Impl::drawFullScreenTriangle() {
  // Core profile OpenGL refuses a draw with no vertex array bound, so one is bound even though
  // this draw sets up no buffers of its own.
  api.BindVertexArray(emptyVao);
  api.DrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
}

void GlBackend::Impl::drawSky(const CameraView& v) {
  if (!v.sky || !v.sky->shader() || v.sky->shader()->lighting != ShaderLighting::Sky) return;
  // Passing false for full screen is fine here: program() picks the full-screen vertex code from
  // the Sky lighting itself.
  Program* p = program(*v.sky->shader(), v.sky->keywords(), false);
  if (!p) return;
  useProgram(*p, *v.sky);
  api.Enable(GL_DEPTH_TEST);
  api.Disable(GL_BLEND);
  api.Disable(GL_CULL_FACE);
  // Depth writes stay off so the sky leaves the depth picture as it found it. They must come back
  // on afterwards, because a later depth clear obeys this mask too.
  api.DepthMask(GL_FALSE);
  drawFullScreenTriangle();
  api.DepthMask(GL_TRUE);
}

// Chains the effects: each pass reads the picture before it and draws into a borrowed target, and
// the last draws into finalFbo. The named map lets a pass reach back to the scene, its depth or an
// earlier named result.
void GlBackend::Impl::runEffects(const CameraView& v, const Framebuffer& scene, GLuint finalFbo,
                                 int w, int h) {
  std::fill(effectBusy.begin(), effectBusy.end(), false);
  std::map<std::string, EffectPicture, std::less<>> named;
  named["_CameraDepthTexture"] = {scene.depthTexture, w, h};
  for (const std::string& n : v.effectSourceNames) named[n] = {scene.color, w, h};
  EffectPicture previous{scene.color, w, h};
  // The picture the previous pass drew, freed for reuse once the next pass has run (unless
  // a name keeps it for later).
  size_t previousTarget = SIZE_MAX;
  bool previousNamed = false;
  for (size_t i = 0; i < v.effects.size(); ++i) {
    const ImageEffectPass& pass = v.effects[i];
    const bool last = i + 1 == v.effects.size();
    int ow = w, oh = h;
    size_t out = SIZE_MAX;
    if (!last) {
      // The divisor must be at least 1. A 1280 wide view with downsample 4 draws 320 wide, and the
      // lower bound keeps a tiny view from asking for a target of size 0. The last pass ignores
      // downsample.
      ow = std::max(1, w / pass.downsample);
      oh = std::max(1, h / pass.downsample);
      out = effectTarget(ow, oh);
    }
    api.BindFramebuffer(GL_FRAMEBUFFER, last ? finalFbo : effectTargets[out].fbo);
    api.Viewport(0, 0, ow, oh);
    effectPass(pass, previous, named);
    if (passtimes::enabled())
      passtimes::mark("effect " + pass.material->name(),
                      " " + std::to_string(ow) + "x" + std::to_string(oh));
    // The input is released only after the pass has drawn, since a texture must not be read while
    // it is also the render target.
    if (previousTarget != SIZE_MAX && !previousNamed) effectBusy[previousTarget] = false;
    if (last) break;
    previous = {effectTargets[out].color, ow, oh};
    previousTarget = out;
    previousNamed = !pass.names.empty();
    for (const std::string& n : pass.names) named[n] = previous;
  }
  api.Viewport(0, 0, w, h);
}

void GlBackend::Impl::effectPass(const ImageEffectPass& effect, EffectPicture previous,
                                 const std::map<std::string, EffectPicture, std::less<>>& named) {
  const Material& pass = *effect.material;
  if (!pass.shader()) return;
  Program* p = program(*pass.shader(), pass.keywords(), true);
  if (!p) return;
  useProgram(*p, pass);
  auto picture = [&](std::string_view name) -> EffectPicture {
    auto it = named.find(name);
    return it == named.end() ? EffectPicture{} : it->second;
  };
  // The picture this pass works on: the previous pass's, unless it names another.
  EffectPicture main = previous;
  for (const auto& [property, name] : effect.inputs)
    if (property == "_MainTex") main = picture(name);
  // Width 640 and height 360 give (0.0015625, 0.00278, 640, 360). An unknown input name has size
  // 0, and the bound avoids dividing by it.
  if (p->mainTexel >= 0)
    api.Uniform4f(p->mainTexel, 1.0f / static_cast<float>(std::max(1, main.width)),
                  1.0f / static_cast<float>(std::max(1, main.height)),
                  static_cast<float>(main.width), static_cast<float>(main.height));
  // useProgram() has already bound the material's own textures; this loop replaces only the slots
  // that a chain picture fills.
  for (const PropertySlot& slot : p->properties) {
    if (slot.type != ShaderProperty::Type::Texture) continue;
    GLuint id = 0;
    if (slot.name == "_MainTex") {
      id = main.id;
    } else {
      for (const auto& [property, name] : effect.inputs)
        if (property == slot.name) id = picture(name).id;
      // A slot named after a picture, such as _CameraDepthTexture, gets it without being listed as
      // an input, unless the material sets a texture there.
      if (!id && pass.getTexture(slot.name).empty()) id = picture(slot.name).id;
    }
    if (!id) continue;
    api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
    api.BindTexture(GL_TEXTURE_2D, id);
    if (slot.stLocation >= 0) api.Uniform4f(slot.stLocation, 1, 1, 0, 0);
  }
  api.ActiveTexture(GL_TEXTURE0);
  api.Disable(GL_DEPTH_TEST);
  api.Disable(GL_BLEND);
  api.Disable(GL_CULL_FACE);
  drawFullScreenTriangle();
  api.Enable(GL_DEPTH_TEST);
}

}  // namespace platform
