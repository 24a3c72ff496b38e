/*
 * Translates one SDL event at a time into calls on Input. The helpers at the top map SDL's key,
 * button and axis numbers to the engine's, and feed() picks the case and does the coordinate work.
 * Between events the object remembers which tilt keys are held, the stick positions, the open
 * controllers and the small id given to each finger. A finger gets its id when it goes down, so
 * moves and lifts without a known id are dropped. SDL functions are called through the sdl()
 * table, not linked directly.
 */
#include "platform/input/SdlInputBackend.h"

#include "platform/input/SdlLibrary.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace platform {

namespace {

// Maps the symbol the layout gives a key. The three range checks rely on Key listing A to Z,
// Alpha0 to Alpha9 and F1 to F12 without gaps: SDLK_c is SDLK_a + 2 and so becomes Key::A + 2.
// Key::Unknown makes feed() try the key's position instead.
Key keyFromKeycode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    default:
      return Key::Unknown;
  }
}

// Layouts whose letter keys give other symbols (Cyrillic, Greek, ...) still reach the game's
// letter keys through the key's position.
Key keyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  // Scancodes follow the keyboard row, 1 to 9 and then 0, so zero can't join this range and has
  // its own test below. SDL_SCANCODE_4 gives Alpha1 + 3, which is Alpha4.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
  if (s == SDL_SCANCODE_0) return Key::Alpha0;
  return Key::Unknown;
}

// Returns false for a button with no GamepadButton counterpart and leaves out untouched, so a
// caller may read out only after true.
bool gamepadButton(uint8_t b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = GamepadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = GamepadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = GamepadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = GamepadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = GamepadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = GamepadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = GamepadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = GamepadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

// SDL counts left, middle, right as 1, 2, 3, while Input gets left 0, right 1, middle 2. Extra
// buttons give -1, which feed() ignores.
int mouseButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The 16-bit range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1 and
// is clamped.
float stickValue(int16_t v) {
  return std::max(-1.0f, static_cast<float>(v) / 32767.0f);
}

}  // namespace

// Controllers unplugged earlier were closed and erased from the map at that time, so none is
// closed twice here.
SdlInputBackend::~SdlInputBackend() {
  for (auto& [id, controller] : controllers_) sdl().GameControllerClose(controller);
}

// Looks up the engine's id for an SDL finger. With allocate false an unknown finger gives -1, as
// happens for one still on the screen after focus loss emptied the map.
int SdlInputBackend::fingerFor(int64_t sdlFinger, bool allocate) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Small ids, reused once free, the way phones number fingers.
  int id = 0;
  // Finds the lowest id not in use. With 0 and 2 taken, 0 fails, 1 is free, and the break leaves
  // id at 1 before the loop could raise it again.
  for (bool taken = true; taken; ++id) {
    taken = std::any_of(fingers_.begin(), fingers_.end(),
                        [id](const auto& entry) { return entry.second == id; });
    if (!taken) break;
  }
  fingers_[sdlFinger] = id;
  return id;
}

// Both keys together give 0.5 - 0.5 = 0 and still override the stick. The stick's last value is
// kept, so releasing the keys brings it back without a new axis event.
void SdlInputBackend::updateTilt(Input& input) {
  float keys = (tiltRightKey_ ? kKeyTilt : 0.0f) - (tiltLeftKey_ ? kKeyTilt : 0.0f);
  input.setTilt(tiltLeftKey_ || tiltRightKey_ ? keys : stickTilt_);
}

void SdlInputBackend::feed(Input& input, const SDL_Event& e, int windowWidth, int windowHeight) {
  const float w = static_cast<float>(windowWidth);
  const float h = static_cast<float>(windowHeight);
  // Mouse rows count down from the top; row 0 becomes h - 1 so every pixel stays inside
  // the window's rectangle.
  auto mousePoint = [h](int x, int y) { return Vec2(static_cast<float>(x), h - 1.0f - y); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped so that a held key reaches Input as a single press.
      if (e.key.repeat) return;
      Key key = keyFromKeycode(e.key.keysym.sym);
      // The symbol comes first, so on a French layout the key that types A is Key::A although it
      // sits at the Q position. Position decides only when the symbol has no Key.
      if (key == Key::Unknown) key = keyFromScancode(e.key.keysym.scancode);
      if (key == Key::Unknown) return;
      const bool down = e.type == SDL_KEYDOWN;
      input.setKey(key, down);
      if (key == Key::Comma || key == Key::Period) {
        (key == Key::Comma ? tiltLeftKey_ : tiltRightKey_) = down;
        updateTilt(input);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      // SDL repeats touches as mouse events; Input makes its own stand-ins.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      input.setMousePosition(mousePoint(e.motion.x, e.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = mouseButton(e.button.button);
      if (b < 0) return;
      // The position is set before the button so that the press belongs to the place clicked, even
      // if no motion event came first.
      input.setMousePosition(mousePoint(e.button.x, e.button.y));
      input.setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // preciseY can hold fractions of a notch; the whole-number y stands in when it is 0.
      float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      // With flipped ("natural") scrolling SDL reports the opposite sign, so negating gives the
      // same direction for both settings.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input.addScroll(notches);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches that SDL makes up from the mouse: the mouse already acts as finger 0.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // Finger positions are fractions from the top left: in an 800 by 600 window, (0.5, 0.25)
      // becomes (400, 450).
      const Vec2 p{e.tfinger.x * w, (1.0f - e.tfinger.y) * h};
      const int id = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) {
        input.pointerDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        input.pointerMove(id, p);
      } else {
        input.pointerUp(id, p);
        // The id is freed only after pointerUp has used it; the next finger down may then get the
        // same number.
        fingers_.erase(e.tfinger.fingerId);
      }
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device, which is a device index; for a removed one it is the instance id. The
      // map is keyed by instance id so that the removal event can find its entry.
      SDL_GameController* c = sdl().GameControllerOpen(e.cdevice.which);
      if (!c) return;
      SDL_JoystickID id = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(c));
      if (controllers_.count(id))
        sdl().GameControllerClose(c);  // opened twice: SDL counts references
      else
        controllers_[id] = c;
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        sdl().GameControllerClose(it->second);
        controllers_.erase(it);
      }
      // Input holds one pad state shared by the controllers, so removing any of them centres the
      // stick and releases each button, and nothing stays held for a device that is gone.
      input.setLeftStick({});
      for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        input.setGamepadButton(static_cast<GamepadButton>(b), false);
      stickTilt_ = 0;
      updateTilt(input);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Input keeps one stick; the last moved controller wins.
      static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_LEFTY == 1);
      const float v = stickValue(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // The axis number serves as the index, 0 for x and 1 for y. SDL's y grows downwards, so a
        // stick pushed fully up arrives as -1 and is stored as +1. An event carries one axis,
        // hence the stored pair.
        leftStick_[e.caxis.axis] = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? -v : v;
        input.setLeftStick({leftStick_[0], leftStick_[1]});
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
        stickTilt_ = v;
        updateTilt(input);
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton b;
      if (gamepadButton(e.cbutton.button, b))
        input.setGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    }
    case SDL_WINDOWEVENT:
      // Key and button releases may go to another window once focus is gone, so what is held is
      // let go here. Emptying fingers_ makes later moves of an old finger count as unknown.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.releaseAll();
        fingers_.clear();
        tiltLeftKey_ = tiltRightKey_ = false;
        stickTilt_ = 0;
        leftStick_[0] = leftStick_[1] = 0;
      }
      return;
    default:
      return;
  }
}

}  // namespace platform
