// Turns the page's input into Input calls in the browser build: keys (by their position on
// the keyboard, so every layout drives the same), the mouse on the canvas, touches (each
// finger its own small id, reused once free, as phones number them), the wheel, and
// gamepads, read once a frame. Events arrive between frames; they are kept in order and
// handed to Input after its beginFrame, so a press always lands in the next frame.
//
// Positions: the canvas's CSS pixels times the device pixel ratio, flipped to the bottom-left
// origin of Input's screen space. Tilt where no sensor is read: the right stick's x, or the
// Comma and Period keys, as on the desktop.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Input;

class HtmlInputBackend {
 public:
  /// Listens on the window (keys, focus) and on the canvas matching `canvasSelector`
  /// (pointer, touch, wheel) from now until destroyed.
  explicit HtmlInputBackend(std::string canvasSelector);
  ~HtmlInputBackend();
  HtmlInputBackend(const HtmlInputBackend&) = delete;
  HtmlInputBackend& operator=(const HtmlInputBackend&) = delete;

  /// Hands the events since the last call to `input`, then reads the gamepads. `pixelRatio`
  /// scales CSS pixels to canvas pixels, `height` is the canvas height in pixels.
  void deliver(Input& input, double pixelRatio, int height);
  /// True once the page lost focus or was hidden since the last call (then every key and
  /// finger has been released).
  bool takeFocusLost();

  struct Event {
    enum class Kind { Key, MouseMove, MouseButton, Wheel, TouchDown, TouchMove, TouchUp, Blur };
    Kind kind;
    int code = 0;  // Key, mouse button, or finger identifier of the page
    bool down = false;
    double x = 0, y = 0;  // CSS pixels from the canvas's top left; wheel: notches in y
  };
  /// Used by the page's callbacks.
  void push(const Event& e) { events_.push_back(e); }

 private:
  int fingerFor(long pageFinger, bool allocate);
  void pollGamepads(Input& input);

  std::string canvas_;
  std::vector<Event> events_;
  std::map<long, int> fingers_;
  bool tiltLeftKey_ = false, tiltRightKey_ = false;
  float stickTilt_ = 0;
  bool focusLost_ = false;
  uint32_t padButtons_ = 0;
};

}  // namespace platform
