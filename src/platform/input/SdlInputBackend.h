// Turns SDL events into Input calls: keyboard, mouse, touch screens, game controllers, and
// focus loss. One per window; the window's event pump calls feed() for every event after
// Input::beginFrame. Needs SDL_INIT_GAMECONTROLLER for gamepads (SDL then reports already
// connected controllers as "added" events, which open them).
//
// Tilt where no sensor exists: the right stick's x, or the Comma and Period keys ("<" and
// ">"), which hold a tilt of -0.5 and +0.5 while pressed (keys win over the stick).
#pragma once

#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Input;

class SdlInputBackend {
 public:
  /// Tilt held by the Comma and Period keys, in units of gravity.
  static constexpr float kKeyTilt = 0.5f;

  SdlInputBackend() = default;
  /// Closes the controllers it opened (call before SDL_Quit).
  ~SdlInputBackend();
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  /// Feeds one event. The window size is in SDL window coordinates (the units of mouse
  /// events); y is flipped to the bottom-left origin and finger positions, which SDL gives
  /// as 0..1, are scaled to it. Events that are not input are ignored.
  void feed(Input& input, const SDL_Event& event, int windowWidth, int windowHeight);

 private:
  void updateTilt(Input& input);
  int fingerFor(int64_t sdlFinger, bool allocate);

  std::map<int32_t, _SDL_GameController*> controllers_;
  std::map<int64_t, int> fingers_;
  bool tiltLeftKey_ = false;
  bool tiltRightKey_ = false;
  float stickTilt_ = 0;
  float leftStick_[2] = {0, 0};  // x, y up
};

}  // namespace platform
