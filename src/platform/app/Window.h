// The game's window: an SDL window with an OpenGL 3.3 core context, drawn by the GL
// backend. As an engine module it reads window events at the start of each frame (input,
// resize, F11 for fullscreen, focus loss and gain as application pause and resume, quit)
// and shows the finished picture at the end of it, with vertical sync as the quality
// settings ask.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class GlBackend;

struct WindowConfig {
  /// Size of the drawable area in pixels (at least 1 each).
  int width = 1280;
  int height = 720;
  std::string title = "Carpark";
  bool fullscreen = false;
  bool resizable = true;
};

/// Thrown by Window::open when the window system's library cannot be loaded at all (as
/// opposed to a display or a GL context that cannot be had): the game can still run
/// without a screen.
class WindowLibraryMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window : public EngineModule {
 public:
  /// Opens the window and installs it with the renderer, the Input service, the Screen
  /// and the quality settings into `engine`, which owns both modules. Throws
  /// WindowLibraryMissing when the window library does not load, and std::runtime_error
  /// when no window or no OpenGL 3.3 core context can be had.
  static Window& open(Engine& engine, const WindowConfig& config = {});

  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Switches between a window and the whole screen.
  void setFullscreen(bool fullscreen);
  bool fullscreen() const;
  /// The GL version and renderer in use.
  std::string describe() const;
  /// Keeps a copy of every shown frame from now on (for --screenshot).
  void setCapture(bool capture);
  /// The last captured frame: RGBA, rows top to bottom. False before any.
  bool lastFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;

  /// Time the last frame spent showing its picture (where a software GL finishes drawing).
  double presentMilliseconds() const;

  void beginFrame(Engine& engine) override;
  void endFrame(Engine& engine) override;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
