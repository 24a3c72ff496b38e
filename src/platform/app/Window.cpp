#include "platform/app/Window.h"

#include "platform/input/SdlLibrary.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"

// Sanitizer builds: the leak checker asks for this at exit. The desktop bus connection
// that SDL's X11 video opens lives until the process ends (video is never shut down, see
// open()), and the bus library keeps its buffers unreachable from then on.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace platform {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GlBackend* backend = nullptr;  // owned by the render module
  SdlInputBackend input;
  int appliedSwapInterval = -2;
  bool capture = false;
  std::vector<uint8_t> captured;
  int capturedWidth = 0, capturedHeight = 0;
  double presentMs = 0.0;

  ~Impl() {
    if (context) sdl().GL_DeleteContext(context);
    if (window) sdl().DestroyWindow(window);
  }

  void updateScreen(Engine& engine) {
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(window, &w, &h);
    Screen& s = Screen::of(engine);
    s.width = std::max(1, w);
    s.height = std::max(1, h);
    s.fullscreen = (sdl().GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }
};

namespace {

void* loadGl(const char* name) {
  return sdl().GL_GetProcAddress(name);
}

std::string sdlError(const char* what) {
  return std::string(what) + ": " + sdl().GetError();
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

Window& Window::open(Engine& engine, const WindowConfig& config) {
  std::string missing;
  if (!loadSdlLibrary(missing)) throw WindowLibraryMissing(missing);
  auto impl = std::make_unique<Impl>();
  // Started once and kept for the life of the process: shutting video down (or closing
  // the last GL window) unloads the GL driver, and the leak checker then reports the
  // driver's own allocations as lost with no way to tell them from ours.
  static bool videoStarted = false;
  if (!videoStarted) {
    if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
      throw std::runtime_error(sdlError("cannot start the video system"));
    // One more hold on the GL library than windows take, so closing the last window
    // does not unload it either.
    if (sdl().GL_LoadLibrary(nullptr) != 0)
      throw std::runtime_error(sdlError("cannot load OpenGL"));
    videoStarted = true;
  }

  Quality::of(engine);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The window itself is single-sampled; the renderer multisamples offscreen, so the
  // quality setting can change while the game runs.
  sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | (config.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  const int w = std::max(1, config.width), h = std::max(1, config.height);
  impl->window = sdl().CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!impl->window) throw std::runtime_error(sdlError("cannot open a window"));
  impl->context = sdl().GL_CreateContext(impl->window);
  if (!impl->context) throw std::runtime_error(sdlError("cannot get an OpenGL 3.3 core context"));
  sdl().GL_MakeCurrent(impl->window, impl->context);

  auto backend = std::make_unique<GlBackend>(&loadGl);
  impl->backend = backend.get();
  logInfo("Window " + std::to_string(w) + "x" + std::to_string(h) + ", OpenGL " +
          backend->describe());
  if (!engine.find<Input>()) engine.provide(std::make_unique<Input>());
  impl->updateScreen(engine);
  // The renderer goes in first so it is destroyed first, while the context still exists.
  RenderModule::install(engine, std::move(backend));
  auto module = std::unique_ptr<Window>(new Window(std::move(impl)));
  Window& ref = *module;
  engine.addModule(std::move(module));
  return ref;
}

void Window::setFullscreen(bool fullscreen) {
  sdl().SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
  return (sdl().GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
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
  return impl_->presentMs;
}

void Window::beginFrame(Engine& engine) {
  Impl& d = *impl_;
  d.backend->setSamples(Quality::of(engine).antiAliasing);
  d.backend->setRenderScale(Quality::of(engine).renderScale);
  Input* input = engine.find<Input>();
  if (input) input->beginFrame(engine.time().unscaledDeltaTime());
  int ww = 1, wh = 1;
  sdl().GetWindowSize(d.window, &ww, &wh);
  SDL_Event e;
  while (sdl().PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine.quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.setApplicationPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.setApplicationPaused(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          sdl().GetWindowSize(d.window, &ww, &wh);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          setFullscreen(!fullscreen());
          sdl().GetWindowSize(d.window, &ww, &wh);
        }
        break;
      default:
        break;
    }
    if (input) d.input.feed(*input, e, ww, wh);
  }
  d.updateScreen(engine);
}

void Window::endFrame(Engine& engine) {
  Impl& d = *impl_;
  const int interval = Quality::of(engine).vSyncCount > 0 ? 1 : 0;
  if (interval != d.appliedSwapInterval) {
    // Some servers (Xvfb) cannot wait for a refresh; frames then simply are not throttled.
    if (sdl().GL_SetSwapInterval(interval) != 0 && interval != 0)
      logInfo("Vertical sync is not available here");
    d.appliedSwapInterval = interval;
  }
  const Uint64 start = sdl().GetPerformanceCounter();
  if (d.capture) d.backend->readScreen(d.captured, d.capturedWidth, d.capturedHeight);
  sdl().GL_SwapWindow(d.window);
  d.presentMs = static_cast<double>(sdl().GetPerformanceCounter() - start) * 1000.0 /
                static_cast<double>(sdl().GetPerformanceFrequency());
}

}  // namespace platform
