// The browser build's window: the page's full-size canvas with a WebGL 2 context, drawn by the
// same GL backend as the desktop. The canvas follows the page's size, orientation and pixel
// ratio every frame; input comes from the page's events; a hidden page or a lost focus is
// the application's pause, as a phone sends one when another app comes to the front.
#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/web/HtmlInputBackend.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";
// Past this many pixels a phone's GPU spends its time on fill; the picture is scaled up.
constexpr double kMaxPixels = 2400.0 * 1080.0;

// Desktop GL calls that WebGL 2 spells differently.
void GL_APIENTRY drawBuffer(GLenum buffer) {
  glDrawBuffers(1, &buffer);
}
void GL_APIENTRY clearDepth(GLdouble depth) {
  glClearDepthf(static_cast<GLfloat>(depth));
}

void* loadGl(const char* name) {
  if (std::strcmp(name, "glDrawBuffer") == 0) return reinterpret_cast<void*>(&drawBuffer);
  if (std::strcmp(name, "glClearDepth") == 0) return reinterpret_cast<void*>(&clearDepth);
  return emscripten_webgl_get_proc_address(name);
}

}  // namespace

struct Window::Impl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  GlBackend* backend = nullptr;  // owned by the render module
  HtmlInputBackend input{kCanvas};
  bool capture = false;
  std::vector<uint8_t> captured;
  int capturedWidth = 0, capturedHeight = 0;
  double pixelRatio = 1.0;
  bool paused = false;

  ~Impl() {
    if (context) emscripten_webgl_destroy_context(context);
  }

  // Sizes the canvas's pixels to its CSS box times the device's pixel ratio.
  void updateScreen(Engine& engine) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    cssW = std::max(1.0, cssW);
    cssH = std::max(1.0, cssH);
    double ratio = std::max(0.5, emscripten_get_device_pixel_ratio());
    if (cssW * cssH * ratio * ratio > kMaxPixels) ratio = std::sqrt(kMaxPixels / (cssW * cssH));
    pixelRatio = ratio;
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    if (cw != w || ch != h) emscripten_set_canvas_element_size(kCanvas, w, h);
    Screen& s = Screen::of(engine);
    s.width = w;
    s.height = h;
    EmscriptenFullscreenChangeEvent fs{};
    s.fullscreen = emscripten_get_fullscreen_status(&fs) == EMSCRIPTEN_RESULT_SUCCESS &&
                   fs.isFullscreen;
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

Window& Window::open(Engine& engine, const WindowConfig&) {
  auto impl = std::make_unique<Impl>();
  Quality::of(engine);
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  // The renderer multisamples offscreen, as on the desktop.
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  impl->context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (impl->context <= 0) throw std::runtime_error("cannot get a WebGL 2 context");
  emscripten_webgl_make_context_current(impl->context);

  auto backend = std::make_unique<GlBackend>(&loadGl);
  impl->backend = backend.get();
  if (!engine.find<Input>()) engine.provide(std::make_unique<Input>());
  impl->updateScreen(engine);
  const Screen& s = Screen::of(engine);
  logInfo("Canvas " + std::to_string(s.width) + "x" + std::to_string(s.height) + ", " +
          backend->describe());
  RenderModule::install(engine, std::move(backend));
  auto module = std::unique_ptr<Window>(new Window(std::move(impl)));
  Window& ref = *module;
  engine.addModule(std::move(module));
  return ref;
}

void Window::setFullscreen(bool fullscreen) {
  // Browsers allow this only inside a user's gesture; elsewhere the call is refused quietly.
  if (fullscreen)
    emscripten_request_fullscreen(kCanvas, EM_TRUE);
  else
    emscripten_exit_fullscreen();
}

bool Window::fullscreen() const {
  EmscriptenFullscreenChangeEvent fs{};
  return emscripten_get_fullscreen_status(&fs) == EMSCRIPTEN_RESULT_SUCCESS && fs.isFullscreen;
}

std::string Window::describe() const {
  return impl_->backend->describe();
}

void Window::setCapture(bool capture) {
  impl_->capture = capture;
}

bool Window::lastFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (impl_->captured.empty()) return false;
  rgba = impl_->captured;
  width = impl_->capturedWidth;
  height = impl_->capturedHeight;
  return true;
}

double Window::presentMilliseconds() const {
  return 0.0;  // the browser shows the picture after the frame returns
}

void Window::beginFrame(Engine& engine) {
  Impl& d = *impl_;
  d.backend->setSamples(Quality::of(engine).antiAliasing);
  d.backend->setRenderScale(Quality::of(engine).renderScale);
  d.updateScreen(engine);
  Input* input = engine.find<Input>();
  if (input) {
    input->beginFrame(engine.time().unscaledDeltaTime());
    d.input.deliver(*input, d.pixelRatio, Screen::of(engine).height);
  }
  // A hidden tab (or, on a phone, another app in front) pauses the game; coming back
  // resumes it. A lost focus alone only lets go of the keys (the backend did that).
  d.input.takeFocusLost();
  EmscriptenVisibilityChangeEvent vis{};
  const bool hidden =
      emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS && vis.hidden;
  if (hidden != d.paused) {
    d.paused = hidden;
    engine.setApplicationPaused(hidden);
  }
}

void Window::endFrame(Engine&) {
  Impl& d = *impl_;
  // Vertical sync is the browser's: frames come at the display's rate.
  if (d.capture) d.backend->readScreen(d.captured, d.capturedWidth, d.capturedHeight);
}

}  // namespace platform
