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

// clang-format off
enum class Key : int {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  PageUp, PageDown, Home, End,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Comma, Period,
  Count
};
// clang-format on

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
  /// The mouse's left button standing in for a finger (no touch screen in use).
  bool fromMouse = false;
};

// clang-format off
enum class GamepadButton : int {
  South, East, West, North, LeftShoulder, RightShoulder, Back, Start,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// clang-format on

class Input {
 public:
  /// Keys ease toward their target at this many units a second ("Horizontal", "Vertical").
  static constexpr float kKeyAxisSpeed = 3.0f;
  /// Stick deflections below this read as 0; the rest is rescaled to 0..1.
  static constexpr float kStickDeadZone = 0.19f;
  /// "Mouse X"/"Mouse Y" per pixel of pointer movement, "Mouse ScrollWheel" per wheel notch.
  static constexpr float kPointerAxisScale = 0.1f;

  Input();

  // --- what the game reads -------------------------------------------------------------
  /// Held now.
  bool getKey(Key key) const;
  /// Went down during this frame.
  bool getKeyDown(Key key) const;
  /// Went up during this frame.
  bool getKeyUp(Key key) const;
  /// A key, mouse button or gamepad button went down during this frame.
  bool anyKeyDown() const;
  /// "Horizontal" and "Vertical" (arrow keys and WASD, the gamepad's left stick; -1..1,
  /// keys ease in and out at 3 units a second and snap to 0 on reversal; the larger of keys
  /// and stick wins), "Mouse X", "Mouse Y" (pointer movement this frame in pixels x 0.1),
  /// "Mouse ScrollWheel" (wheel notches this frame x 0.1). 0 for others. An override set by
  /// setAxisOverride wins over everything, for any name.
  float getAxis(std::string_view name) const;
  /// As getAxis without the easing of keys: -1, 0 or 1 from keys.
  float getAxisRaw(std::string_view name) const;

  /// Touches from touch screens, and from the mouse's left button as finger 0 when no
  /// touch screen is in use. A touch that ended stays in the list, phase Ended, for the
  /// frame it ended in. The references are valid until the next call that writes input.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The mouse, or the first touch while a touch screen is in use.
  Vec2 mousePosition() const { return mousePosition_; }
  /// 0 left, 1 right, 2 middle; false for other numbers.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;

  /// The device's acceleration reading in units of gravity; only x is fed (tilt).
  Vec3 acceleration() const { return {tilt_, 0.0f, 0.0f}; }
  bool getGamepadButton(GamepadButton b) const;
  bool getGamepadButtonDown(GamepadButton b) const;

  // --- what sources write ----------------------------------------------------------------
  /// Starts a frame of `dt` seconds (unscaled): this frame's edges are cleared, ended
  /// touches removed, axes eased. Called once per frame before sources feed events. Keys
  /// that change during the frame already count in that frame's getAxis.
  void beginFrame(float dt);
  void setKey(Key key, bool down);
  /// Forces a named axis to a value until cleared (a script, a replay).
  void setAxisOverride(std::string_view name, float value);
  void clearAxisOverride(std::string_view name);
  /// Gamepad left stick, -1..1 each (y up).
  void setLeftStick(Vec2 stick);
  void setGamepadButton(GamepadButton b, bool down);
  /// Finger events in screen pixels (bottom-left origin). A down for a finger that is
  /// already down counts as a move; a move or up for a finger that is not down is ignored.
  /// A finger going down ends the mouse's stand-in touch (phase Canceled).
  void pointerDown(int fingerId, Vec2 position);
  void pointerMove(int fingerId, Vec2 position);
  void pointerUp(int fingerId, Vec2 position);
  /// The mouse pointer, screen pixels. The first position ever given makes no movement.
  void setMousePosition(Vec2 position);
  void setMouseButton(int button, bool down);
  /// Wheel movement in notches (positive away from the user).
  void addScroll(float amount);
  /// Tilt: the x reading in units of gravity.
  void setTilt(float x) { tilt_ = x; }
  /// Releases every key, button, stick and touch and zeroes tilt (focus lost); the keys and
  /// buttons that were held report an up edge. Axis overrides stay.
  void releaseAll();

 private:
  float keyTarget(Key negA, Key negB, Key posA, Key posB) const;
  float easedKeys(float base, float target) const;
  float horizontalKeys() const;
  float verticalKeys() const;
  Touch* activeTouch(int fingerId, bool fromMouse);
  bool realTouchActive() const;
  void moveTouch(Touch& touch, Vec2 position);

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
  bool havePointer_ = false;
  float scroll_ = 0;
  // Key axis values as of the start of this frame; getAxis eases them by frameDt_ toward
  // the keys held now, so a key pressed during the frame moves the axis in that frame.
  float horizontal_ = 0;
  float vertical_ = 0;
  float frameDt_ = 0;
  float tilt_ = 0;
};

}  // namespace platform
