// The backend's life and its frame: setup and teardown, then per frame the screen, each
// camera (shadow, opaque, sky, see-through, image effects) and the read-back.
#include "platform/render/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/render/GlBackendImpl.h"
#include "platform/render/GlPassTimes.h"

namespace platform {

using gl::api;

namespace {

// A vertex array over a buffer of its own, holding floats for `attributes` (index and
// size, in the order they lie in each vertex).
void makeVertexArray(GLuint& vao, GLuint& vbo,
                     std::initializer_list<std::pair<GLuint, GLint>> attributes) {
  api.GenVertexArrays(1, &vao);
  api.GenBuffers(1, &vbo);
  api.BindVertexArray(vao);
  api.BindBuffer(GL_ARRAY_BUFFER, vbo);
  int stride = 0;
  for (const auto& [index, size] : attributes) stride += size;
  int offset = 0;
  for (const auto& [index, size] : attributes) {
    gl::floatAttribute(index, size, stride, offset);
    offset += size;
  }
  api.BindVertexArray(0);
}

}  // namespace

GlBackend::GlBackend(gl::ProcLoader loader) : impl_(std::make_unique<Impl>()) {
  std::string missing = gl::load(loader);
  if (!missing.empty()) throw std::runtime_error("OpenGL function " + missing + " is missing");
  Impl& d = *impl_;
  std::string error;
  d.depthProgram.id = gl::link(glsl::kMeshVertex, glsl::kDepthFragment, error);
  if (!d.depthProgram.id) throw std::runtime_error("shadow program: " + error);
  d.depthProgram.viewProj = api.GetUniformLocation(d.depthProgram.id, "uViewProj");
  d.screenProgram = gl::link(glsl::kScreenVertex, glsl::kScreenFragment, error);
  if (!d.screenProgram) throw std::runtime_error("screen program: " + error);
  d.screenSizeLoc = api.GetUniformLocation(d.screenProgram, "uScreen");
  d.screenTexLoc = api.GetUniformLocation(d.screenProgram, "uTexture");
  d.screenModeLoc = api.GetUniformLocation(d.screenProgram, "uMode");
  api.GenBuffers(1, &d.instanceBuffer);
  api.GenVertexArrays(1, &d.emptyVao);
  // Screen-layer vertices: position, uv, colour.
  makeVertexArray(d.screenVao, d.screenVbo, {{0, 2}, {1, 2}, {2, 4}});
  // Viewport-quad vertices: position, uv (in the mesh programs' attribute slots).
  makeVertexArray(d.quadVao, d.quadVbo, {{0, 3}, {2, 2}});
  // What meshes without tangents, a second uv set or colours read in those slots.
  api.VertexAttrib4f(kTangentAttribute, 1, 0, 0, 1);
  api.VertexAttrib4f(kUv2Attribute, 0, 0, 0, 1);
  api.VertexAttrib4f(kColorAttribute, 1, 1, 1, 1);
  d.whiteTexture = d.makeSolidTexture(255);
  d.blackTexture = d.makeSolidTexture(0);
  // Our triangles wind clockwise seen from the front in the left-handed world; the view
  // matrix mirrors z, which leaves them clockwise on screen too.
  api.FrontFace(GL_CW);
#ifndef __EMSCRIPTEN__
  // Rough reflections read small cube levels, whose face edges would show without this
  // (WebGL 2 filters across faces always and has no such switch).
  api.Enable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
#endif
  api.Enable(GL_DEPTH_TEST);
  api.DepthFunc(GL_LEQUAL);
  // A software rasteriser offers the extension but takes every extra sample on the CPU:
  // llvmpipe drew a lot's opaque pass 4x slower at 4x. There the tiers' anisotropy is off.
  const GLubyte* renderer = api.GetString(GL_RENDERER);
  const std::string_view name = renderer ? reinterpret_cast<const char*>(renderer) : "";
  const bool software = name.find("llvmpipe") != std::string_view::npos ||
                        name.find("softpipe") != std::string_view::npos ||
                        name.find("SwiftShader") != std::string_view::npos;
  if (!software && (gl::hasExtension("GL_EXT_texture_filter_anisotropic") ||
                    gl::hasExtension("GL_ARB_texture_filter_anisotropic"))) {
    GLfloat most = 1.0f;
    api.GetFloatv(kMaxTextureMaxAnisotropy, &most);
    d.maxAnisotropy = std::max(1.0f, most);
  }
}

void GlBackend::finish() {
  api.Finish();
}

GlBackend::~GlBackend() {
  Impl& d = *impl_;
  if (!api.DeleteProgram) return;
  for (auto& [key, p] : d.programs)
    if (p.id) api.DeleteProgram(p.id);
  for (auto& [m, g] : d.meshes) Impl::release(g);
  for (auto& [t, g] : d.textures) Impl::release(g);
  for (auto& [t, g] : d.targets) Impl::release(g);
  for (auto& f : d.effectTargets) Impl::release(f);
  for (auto& f : d.sceneTargets) Impl::release(f);
  for (int i = 0; i < Impl::kShadowMaps; ++i)
    if (d.shadowFbos[i]) {
      api.DeleteFramebuffers(1, &d.shadowFbos[i]);
      api.DeleteTextures(1, &d.shadowTextures[i]);
    }
  api.DeleteProgram(d.depthProgram.id);
  api.DeleteProgram(d.screenProgram);
  api.DeleteBuffers(1, &d.instanceBuffer);
  api.DeleteBuffers(1, &d.screenVbo);
  api.DeleteVertexArrays(1, &d.emptyVao);
  api.DeleteVertexArrays(1, &d.screenVao);
  api.DeleteVertexArrays(1, &d.quadVao);
  api.DeleteBuffers(1, &d.quadVbo);
  d.releaseFrame();
  api.DeleteTextures(1, &d.whiteTexture);
  api.DeleteTextures(1, &d.blackTexture);
  d.releaseSkyLight();
}

std::string GlBackend::describe() const {
  auto str = [](GLenum e) {
    const GLubyte* s = api.GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

void GlBackend::setSamples(int samples) {
  impl_->samples = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void GlBackend::setRenderScale(float scale) {
  impl_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
}

int GlBackend::drawCalls() const {
  return impl_->drawCalls;
}

int GlBackend::renderTargets() const {
  return static_cast<int>(impl_->targets.size());
}

void GlBackend::beginFrame(int width, int height) {
  Impl& d = *impl_;
  d.screenWidth = std::max(1, width);
  d.screenHeight = std::max(1, height);
  d.drawCalls = 0;
  ++d.frame;
  passtimes::mark("between frames (game, culling, swap)");
  passtimes::frame();
  d.ensureFrame();
  d.scenePresented = false;
  // Cameras draw over one another; what none of them covers starts black.
  api.BindFramebuffer(GL_FRAMEBUFFER, d.screenFbo());
  api.Viewport(0, 0, d.frameWidth, d.frameHeight);
  api.DepthMask(GL_TRUE);
  api.ClearColor(0, 0, 0, 1);
  api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::drawCamera(const CameraView& v) {
  Impl& d = *impl_;
  const std::string_view cam = v.camera ? std::string_view(v.camera->object().name()) : "?";
  passtimes::mark(cam, ": before its draw (culling, its steps)");
  d.beginCamera(v);
  d.textureLimit = v.textureLimit;
  d.anisotropy = std::min(static_cast<float>(v.anisotropy), d.maxAnisotropy);
  d.skyLightSize = v.skyCubeSize;
  d.shadowPass(v);
  passtimes::mark(cam, ": shadow");
  // Only cameras that show physically based materials need the sky's light.
  if (std::any_of(v.items.begin(), v.items.end(), [](const DrawItem& it) {
        return it.material && it.material->shader() && it.material->shader()->physical;
      }))
    d.updateSkyLight(v);

  const GLuint finalFbo = d.cameraTarget(v);
  const int w = d.targetWidth, h = d.targetHeight;
  const bool effects = !v.effects.empty();
  GLuint drawFbo = finalFbo;
  if (effects) {
    const size_t scene = d.sceneTarget(w, h);
    drawFbo = d.sceneTargets[scene].fbo;
    d.pendingEffects.push_back({&v, scene, finalFbo});
    if (v.clear == CameraClear::Depth || v.clear == CameraClear::Nothing) {
      // The passes read the picture so far, so start from what is in the target.
      api.BindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo);
      api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
      api.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  api.Viewport(0, 0, w, h);
  api.DepthMask(GL_TRUE);
  api.Enable(GL_DEPTH_TEST);
  GLbitfield clear = 0;
  if (v.clear == CameraClear::Skybox || v.clear == CameraClear::SolidColor) {
    api.ClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, v.clearColor.a);
    clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (v.clear == CameraClear::Depth) {
    clear |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear) api.Clear(clear);

  // Opaque first, then the sky only where they left the far plane (so a covered pixel is
  // never shaded twice), then the see-through ones over both.
  auto firstTransparent = std::find_if(v.items.begin(), v.items.end(),
                                       [](const DrawItem& it) { return it.queue >= 2500; });
  const std::vector<DrawItem> opaque(v.items.begin(), firstTransparent);
  const std::vector<DrawItem> transparent(firstTransparent, v.items.end());
  passtimes::mark(cam, ": clear");
  d.drawItems(opaque, false);
  passtimes::mark(cam, ": opaque");
  if (v.clear == CameraClear::Skybox) d.drawSky(v);
  passtimes::mark(cam, ": sky");
  d.drawItems(transparent, false);
  passtimes::mark(cam, ": see-through");
  api.DepthMask(GL_TRUE);
  api.Disable(GL_BLEND);

  api.FrontFace(GL_CW);
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  d.view = nullptr;
}

void GlBackend::finishCamera(const CameraView& v) {
  Impl& d = *impl_;
  Impl::PendingEffects* pending = d.pendingFor(v);
  if (!pending) return;
  const Impl::PendingEffects p = *pending;
  d.pendingEffects.erase(d.pendingEffects.begin() + (pending - d.pendingEffects.data()));
  d.beginCamera(v);
  d.cameraTarget(v);
  const int w = d.targetWidth, h = d.targetHeight;
  passtimes::mark("before image effects (onCameraDrawn)");
  d.runEffects(v, d.sceneTargets[p.scene], p.finalFbo, w, h);
  d.sceneBusy[p.scene] = false;
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  d.view = nullptr;
}

void GlBackend::drawViewportQuad(const CameraView& v, const Material& material,
                                 const std::array<Vec3, 4>& corners,
                                 const std::array<Vec2, 4>& uvs) {
  Impl& d = *impl_;
  Impl::Program* p = d.program(*material.shader(), material.keywords(), false, Variant{}, true);
  if (!p) return;
  d.beginCamera(v);
  GLuint fbo = d.cameraTarget(v);
  // Before its image effects the camera's picture is still its scene picture.
  if (Impl::PendingEffects* pending = d.pendingFor(v)) fbo = d.sceneTargets[pending->scene].fbo;
  float data[6 * 5];
  int k = 0;
  for (int i : {0, 1, 2, 0, 2, 3}) {
    data[k++] = corners[static_cast<size_t>(i)].x;
    data[k++] = corners[static_cast<size_t>(i)].y;
    data[k++] = 0.0f;
    data[k++] = uvs[static_cast<size_t>(i)].x;
    data[k++] = uvs[static_cast<size_t>(i)].y;
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  api.Viewport(0, 0, d.targetWidth, d.targetHeight);
  d.useProgram(*p, material);
  d.applyState(*material.shader(), false);
  api.Disable(GL_CULL_FACE);
  if (material.shader()->quadDepthTest) {
    api.Enable(GL_DEPTH_TEST);
    api.DepthMask(GL_FALSE);
  } else {
    api.Disable(GL_DEPTH_TEST);
  }
  api.BindVertexArray(d.quadVao);
  api.BindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
  api.BufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STREAM_DRAW);
  passtimes::mark("before a viewport quad");
  api.DrawArrays(GL_TRIANGLES, 0, 6);
  passtimes::mark("viewport quad ", material.shaderName());
  ++d.drawCalls;
  api.BindVertexArray(0);
  api.Enable(GL_DEPTH_TEST);
  api.DepthMask(GL_TRUE);
  api.Disable(GL_BLEND);
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  d.view = nullptr;
}

void GlBackend::endFrame() {
  Impl& d = *impl_;
  passtimes::mark("before the frame's end");
  d.presentScene();
  passtimes::mark("the frame's copy into the window");
  if (d.frame % 60 == 0) d.collectGarbage();
}

bool GlBackend::readScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& d = *impl_;
  width = d.screenWidth;
  height = d.screenHeight;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  api.ReadBuffer(GL_BACK);
  api.PixelStorei(GL_PACK_ALIGNMENT, 1);
  api.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  copyRowsFlipped(rgba.data(), raw.data(), static_cast<size_t>(width) * 4, height);
  return true;
}

}  // namespace platform
