// The input state the game reads each frame: keys, named axes, pointers and touches,
// tilt and gamepad buttons. An engine-wide service (engine.find<Input>()). Any source can
// fill it: the SDL backend, a scripted input file, a replay, a test.
//
// Screen positions are window pixels with the origin at the bottom left and y up, the
// same space as UI rectangles' world corners.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class Key : int {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  PageUp, PageDown, Home, End,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// "UpArrow", "Space", "H", "Alpha1", ...; Key::Unknown for other text.
Key keyFromName(std::string_view name);
const char* keyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  /// Movement since the previous frame, pixels.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class GamepadButton : int {
  South, East, West, North, LeftShoulder, RightShoulder, Back, Start,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

class Input {
 public:
  Input();

  // --- what the game reads -------------------------------------------------------------
  /// Held now.
  bool getKey(Key key) const;
  /// Went down during this frame.
  bool getKeyDown(Key key) const;
  /// Went up during this frame.
  bool getKeyUp(Key key) const;
  bool anyKeyDown() const;
  /// "Horizontal" and "Vertical" (arrow keys and WASD, the gamepad's left stick; -1..1,
  /// keys ease in and out at 3 units a second and snap to 0 on reversal), "Mouse X",
  /// "Mouse Y" (pointer movement this frame, scaled), "Mouse ScrollWheel". 0 for others.
  float getAxis(std::string_view name) const;
  /// As getAxis without the easing of keys: -1, 0 or 1 from keys.
  float getAxisRaw(std::string_view name) const;

  /// Touches from touch screens, and from the mouse's left button as finger 0 when no
  /// touch screen is in use.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Vec2 mousePosition() const { return mousePosition_; }
  /// 0 left, 1 right, 2 middle.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;

  /// The device's acceleration reading in units of gravity; only x is fed (tilt).
  Vec3 acceleration() const { return {tilt_, 0.0f, 0.0f}; }
  bool getGamepadButton(GamepadButton b) const;
  bool getGamepadButtonDown(GamepadButton b) const;

  // --- what sources write ----------------------------------------------------------------
  /// Starts a frame of `dt` seconds: this frame's edges are cleared, ended touches removed,
  /// axes eased. Called once per frame before sources feed events.
  void beginFrame(float dt);
  void setKey(Key key, bool down);
  /// Forces a named axis to a value until cleared (a script, a replay).
  void setAxisOverride(std::string_view name, float value);
  void clearAxisOverride(std::string_view name);
  /// Gamepad left stick, -1..1 each (y up).
  void setLeftStick(Vec2 stick);
  void setGamepadButton(GamepadButton b, bool down);
  /// Pointer (mouse or finger) events in screen pixels (bottom-left origin).
  void pointerDown(int fingerId, Vec2 position);
  void pointerMove(int fingerId, Vec2 position);
  void pointerUp(int fingerId, Vec2 position);
  void setMousePosition(Vec2 position);
  void setMouseButton(int button, bool down);
  void addScroll(float amount);
  /// Tilt: the x reading in units of gravity.
  void setTilt(float x) { tilt_ = x; }
  /// Releases every key, button and touch (focus lost).
  void releaseAll();

 private:
  struct AxisState {
    float value = 0;
  };
  std::array<uint8_t, static_cast<size_t>(Key::Count)> keys_{};
  std::array<uint8_t, static_cast<size_t>(Key::Count)> keysDown_{};
  std::array<uint8_t, static_cast<size_t>(Key::Count)> keysUp_{};
  std::array<uint8_t, static_cast<size_t>(GamepadButton::Count)> pad_{};
  std::array<uint8_t, static_cast<size_t>(GamepadButton::Count)> padDown_{};
  std::array<uint8_t, 3> mouse_{};
  std::array<uint8_t, 3> mouseDown_{};
  std::array<uint8_t, 3> mouseUp_{};
  std::vector<Touch> touches_;
  std::unordered_map<std::string, float> overrides_;
  Vec2 leftStick_;
  Vec2 mousePosition_;
  Vec2 mouseDelta_;
  float scroll_ = 0;
  float horizontal_ = 0;
  float vertical_ = 0;
  float tilt_ = 0;
};

}  // namespace platform
