// Where cameras draw: render textures, the scene pictures of cameras with image effects and
// the pictures their passes go between, and the screen's multisample buffer.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/GlBackendImpl.h"

namespace platform {

using gl::api;

namespace {

// (Re)makes `texture` a w x h colour picture that can be drawn into and read back.
void allocateColor(GLuint texture, int w, int h) {
  api.BindTexture(GL_TEXTURE_2D, texture);
  api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The picture has a single level, so it needs a filter without mipmaps: with GL's default one it
  // would be incomplete and could not be sampled.
  gl::setSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Finds or remakes the GPU side of a render texture, which must not be null. Entries are keyed by
// address, so the owner check catches a new texture that sits where a freed one was, even if both
// have the same version. The framebuffer and colour names are kept across remakes; only their
// storage changes.
GlBackend::Impl::GpuTarget* GlBackend::Impl::target(const std::shared_ptr<RenderTexture>& rt) {
  GpuTarget& g = targets[rt.get()];
  if (g.fbo && g.owner.lock() == rt && g.version == rt->version()) return &g;
  if (!g.fbo) {
    api.GenFramebuffers(1, &g.fbo);
    api.GenTextures(1, &g.color);
  }
  if (g.depth) {
    api.DeleteRenderbuffers(1, &g.depth);
    g.depth = 0;
  }
  // A material may meet the texture in the middle of a camera's draw: keep drawing where
  // that camera draws.
  GLint drawing = 0;
  api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
  g.owner = rt;
  g.version = rt->version();
  g.width = rt->width();
  g.height = rt->height();
  allocateColor(g.color, g.width, g.height);
  api.BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
  if (rt->depthBits() > 0) {
    api.GenRenderbuffers(1, &g.depth);
    api.BindRenderbuffer(GL_RENDERBUFFER, g.depth);
    // Anything above 16 bits gets 24, so a request for 32 also ends up with 24.
    api.RenderbufferStorage(GL_RENDERBUFFER,
                            rt->depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                            g.width, g.height);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  }
  // A failure is only logged and the target is still returned. The version is already stored, so
  // the message comes once per version, not at each use.
  if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    logError("Render texture '" + rt->name() + "' cannot be drawn into");
  api.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
  return &g;
}

// Makes `s` a w x h colour picture with depth, either as a texture that later passes can sample or
// as a renderbuffer. It does nothing if size and depth kind already match. A remake leaves
// framebuffer 0 bound, so callers bind their own target afterwards.
void GlBackend::Impl::ensureScratch(Framebuffer& s, int w, int h, bool depthTexture) {
  if (s.fbo && s.width == w && s.height == h && (s.depthTexture != 0) == depthTexture) return;
  if (!s.fbo) {
    api.GenFramebuffers(1, &s.fbo);
    api.GenTextures(1, &s.color);
  }
  s.width = w;
  s.height = h;
  allocateColor(s.color, w, h);
  api.BindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
  if (depthTexture) {
    if (s.depth) {
      api.DeleteRenderbuffers(1, &s.depth);
      s.depth = 0;
    }
    if (!s.depthTexture) api.GenTextures(1, &s.depthTexture);
    api.BindTexture(GL_TEXTURE_2D, s.depthTexture);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    // Nearest filtering returns depths that were really stored; blending across an edge would give
    // a depth where no surface lies.
    gl::setSampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.depthTexture, 0);
  } else {
    if (s.depthTexture) {
      api.DeleteTextures(1, &s.depthTexture);
      s.depthTexture = 0;
    }
    if (!s.depth) api.GenRenderbuffers(1, &s.depth);
    api.BindRenderbuffer(GL_RENDERBUFFER, s.depth);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reserves a scene picture and returns its index rather than a reference, since adding to the
// vector may move the elements. sceneBusy runs parallel to sceneTargets, so both must grow
// together. An exact size match is tried first because it needs no new storage.
size_t GlBackend::Impl::sceneTarget(int w, int h) {
  for (size_t i = 0; i < sceneTargets.size(); ++i)
    if (!sceneBusy[i] && sceneTargets[i].width == w && sceneTargets[i].height == h) {
      sceneBusy[i] = true;
      return i;
    }
  // A free one of another size is made over; else a new one.
  for (size_t i = 0; i < sceneTargets.size(); ++i)
    if (!sceneBusy[i]) {
      ensureScratch(sceneTargets[i], w, h, true);
      sceneBusy[i] = true;
      return i;
    }
  sceneTargets.emplace_back();
  sceneBusy.push_back(true);
  ensureScratch(sceneTargets.back(), w, h, true);
  return sceneTargets.size() - 1;
}

// Matches by address, so a copy of the same CameraView finds nothing; null means no effects are
// pending for this view.
GlBackend::Impl::PendingEffects* GlBackend::Impl::pendingFor(const CameraView& v) {
  for (PendingEffects& p : pendingEffects)
    if (p.view == &v) return &p;
  return nullptr;
}

// Like sceneTarget, but the picture has no depth, and a free one of another size is left as it is
// while a new one is added.
size_t GlBackend::Impl::effectTarget(int w, int h) {
  for (size_t i = 0; i < effectTargets.size(); ++i)
    if (!effectBusy[i] && effectTargets[i].width == w && effectTargets[i].height == h) {
      effectBusy[i] = true;
      return i;
    }
  Framebuffer f;
  api.GenFramebuffers(1, &f.fbo);
  api.GenTextures(1, &f.color);
  f.width = w;
  f.height = h;
  allocateColor(f.color, w, h);
  api.BindFramebuffer(GL_FRAMEBUFFER, f.fbo);
  api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color, 0);
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  effectTargets.push_back(f);
  effectBusy.push_back(true);
  return effectTargets.size() - 1;
}

// Settles where the scene is drawn at the present window size, scale and sample count: the window
// itself, the existing buffer if nothing changed, or storage made anew under the same names.
void GlBackend::Impl::ensureFrame() {
  const float scale = renderScale;
  // Rounded to the nearest pixel and never below 1: a width of 1366 at scale 0.75 is 1024.5 and
  // becomes 1025.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenWidth) * scale)));
  const int h =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(screenHeight) * scale)));
  // At full size without multisampling the window itself is the cheapest target: drawing
  // into a picture and copying it over measured no faster per pass on the software GL,
  // and the copy and the interface over it cost more.
  if (samples <= 0 && w == screenWidth && h == screenHeight) {
    // This zeroes frameFbo, which tells presentScene that there is nothing to copy.
    releaseFrame();
    frameWidth = w;
    frameHeight = h;
    frameSamples = 0;
    return;
  }
  if (frameFbo && frameWidth == w && frameHeight == h && frameSamples == samples) return;
  if (!frameFbo) {
    api.GenFramebuffers(1, &frameFbo);
    api.GenRenderbuffers(1, &frameColor);
    api.GenRenderbuffers(1, &frameDepth);
  }
  frameWidth = w;
  frameHeight = h;
  frameSamples = samples;
  // Colour and depth share one sample count, as a framebuffer with differing counts is incomplete.
  auto storage = [&](GLuint rb, GLenum format) {
    api.BindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0)
      api.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
      api.RenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  };
  storage(frameColor, GL_RGBA8);
  storage(frameDepth, GL_DEPTH_COMPONENT24);
  api.BindFramebuffer(GL_FRAMEBUFFER, frameFbo);
  api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
  api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
  if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && samples > 0) {
    logWarning("Multisampling with " + std::to_string(samples) +
               " samples is not available; drawing without");
    // The second call sees samples differ from frameSamples, so it either remakes the storage or
    // goes over to the window. It cannot come back here, since this branch needs samples above 0.
    samples = 0;
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    ensureFrame();
    return;
  }
  // A single-sample picture of the same size, needed because GL cannot resolve and scale
  // multisampled content in one copy.
  if (samples > 0) {
    if (!plainFbo) {
      api.GenFramebuffers(1, &plainFbo);
      api.GenRenderbuffers(1, &plainColor);
    }
    api.BindRenderbuffer(GL_RENDERBUFFER, plainColor);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    api.BindFramebuffer(GL_FRAMEBUFFER, plainFbo);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, plainColor);
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::Impl::releaseFrame() {
  if (frameFbo) {
    api.DeleteFramebuffers(1, &frameFbo);
    api.DeleteRenderbuffers(1, &frameColor);
    api.DeleteRenderbuffers(1, &frameDepth);
  }
  if (plainFbo) {
    api.DeleteFramebuffers(1, &plainFbo);
    api.DeleteRenderbuffers(1, &plainColor);
  }
  // Zeroed names make a second release harmless and let ensureFrame generate new ones.
  frameFbo = frameColor = frameDepth = plainFbo = plainColor = 0;
}

// Copies the scene into the window at most once while scenePresented is set; a second copy would
// wipe out whatever was drawn over the first. It returns 0, the window's framebuffer, whether or
// not it copied.
GLuint GlBackend::Impl::presentScene() {
  if (scenePresented || !frameFbo) return 0;
  scenePresented = true;
  if (fullScale()) {
    // Multisampled at the window's size: resolved straight into it.
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
    api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    api.BlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, screenWidth, screenHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    GLuint source = frameFbo;
    // With a 1280 x 720 window at scale 0.5, the 640 x 360 samples are resolved into plainFbo at
    // that size, then stretched to the window below. Without multisampling the stretch reads
    // frameFbo directly.
    if (frameSamples > 0) {
      api.BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
      api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, plainFbo);
      api.BlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, frameWidth, frameHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
      source = plainFbo;
    }
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    api.BlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, screenWidth, screenHeight,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return 0;
}

// Keeps the address of `v`, not a copy, so the view has to outlive the drawing that reads it. In
// the product the view matrix applies first, then the projection.
void GlBackend::Impl::beginCamera(const CameraView& v) {
  view = &v;
  ++cameraStamp;
  viewProj = v.projection * v.view;
}

// Picks the framebuffer and records its size without binding it. A render texture keeps its own
// size whatever the render scale; otherwise the size comes from ensureFrame, which has to have run
// for the current window.
GLuint GlBackend::Impl::cameraTarget(const CameraView& v) {
  GLuint fbo = screenFbo();
  int w = frameWidth, h = frameHeight;
  if (v.target) {
    GpuTarget* t = target(v.target);
    fbo = t->fbo;
    w = t->width;
    h = t->height;
  }
  targetWidth = w;
  targetHeight = h;
  return fbo;
}

}  // namespace platform
