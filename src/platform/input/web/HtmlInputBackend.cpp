/*
 * Collects browser events and plays them into Input when the engine asks. The callbacks turn
 * keyboard, mouse, wheel, touch and focus events into small Event records and hand them to push();
 * deliver() then walks the queued records in order, converts positions, and empties the queue.
 * Gamepads are polled at the end of deliver(), after which the tilt is set from the keys or the
 * stick. The constructor registers the object's own address with the browser and the destructor
 * withdraws it, so the object must not move while it lives.
 */
#include "platform/input/web/HtmlInputBackend.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/input/Input.h"

namespace platform {

namespace {

using Event = HtmlInputBackend::Event;

// KeyboardEvent.code names the key's place on the keyboard, whatever the layout prints on it.
Key keyFromCode(std::string_view c) {
  // The exact length matters: "KeyC" gives Key::A + 2, while a longer name that merely starts the
  // same way goes on to the later tests.
  if (c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (c[3] - 'A'));
  if (c.size() == 6 && c.substr(0, 5) == "Digit" && c[5] >= '0' && c[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c[5] - '0'));
  if (c.size() >= 2 && c[0] == 'F' && c.size() <= 3) {
    int n = 0;
    // Reads the number after F: "F12" gives 1 * 10 + 2 = 12. A character that is no digit sets n
    // to -100, and a digit after it can't lift n back into 1 to 12, so such names fall through to
    // the table.
    for (char ch : c.substr(1)) n = ch >= '0' && ch <= '9' ? n * 10 + (ch - '0') : -100;
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  static constexpr std::pair<std::string_view, Key> named[] = {
      {"Space", Key::Space},           {"Enter", Key::Return},
      {"NumpadEnter", Key::Return},    {"Escape", Key::Escape},
      {"Tab", Key::Tab},               {"Backspace", Key::Backspace},
      {"Delete", Key::Delete},         {"ShiftLeft", Key::LeftShift},
      {"ShiftRight", Key::RightShift}, {"ControlLeft", Key::LeftControl},
      {"ControlRight", Key::RightControl}, {"AltLeft", Key::LeftAlt},
      {"AltRight", Key::RightAlt},     {"ArrowUp", Key::UpArrow},
      {"ArrowDown", Key::DownArrow},   {"ArrowLeft", Key::LeftArrow},
      {"ArrowRight", Key::RightArrow}, {"PageUp", Key::PageUp},
      {"PageDown", Key::PageDown},     {"Home", Key::Home},
      {"End", Key::End},               {"Comma", Key::Comma},
      {"Period", Key::Period},
  };
  for (const auto& [name, key] : named)
    if (name == c) return key;
  return Key::Unknown;
}

// The callbacks are plain functions; data is the this pointer the constructor registered with
// them.
HtmlInputBackend* self(void* data) {
  return static_cast<HtmlInputBackend*>(data);
}

// EM_TRUE tells the browser to skip its own action for the key, and EM_FALSE leaves the key to the
// page. Keys the engine has no name for are therefore left alone.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  const Key key = keyFromCode(e->code);
  if (key == Key::Unknown) return EM_FALSE;
  // The browser keeps its own keys (reload, developer tools, full screen by F11).
  if (key == Key::F5 || key == Key::F11 || key == Key::F12) return EM_FALSE;
  // Repeats are not queued, yet still return EM_TRUE below; otherwise holding an arrow key would
  // scroll the page after the first press.
  if (!e->repeat)
    self(data)->push({Event::Kind::Key, static_cast<int>(key), type == EMSCRIPTEN_EVENT_KEYDOWN});
  return EM_TRUE;  // no page scrolling by arrows or Space
}

// Changes the page's order (left, middle, right) to Input's (left, right, middle). Further
// buttons, such as back and forward, give -1 and stay with the browser.
int mouseButton(unsigned short domButton) {
  switch (domButton) {
    case 0:
      return 0;
    case 1:
      return 2;  // the page numbers the middle button 1
    case 2:
      return 1;
    default:
      return -1;
  }
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  // Positions are queued in the page's CSS pixels. Scaling and flipping wait for deliver(), which
  // is told the pixel ratio and height.
  const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    self(data)->push({Event::Kind::MouseMove, 0, false, x, y});
    return EM_TRUE;
  }
  const int b = mouseButton(e->button);
  if (b < 0) return EM_FALSE;
  self(data)->push({Event::Kind::MouseButton, b, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y});
  return EM_TRUE;
}

// The notch count travels in the record's y field with its sign turned: a deltaY of 200 pixels is
// queued as -2.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* data) {
  // Lines or pages count as notches; pixels in steps of a typical notch (100 px).
  double notches = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaY;
  // The page's wheel counts toward the user; the game's away from the user.
  self(data)->push({Event::Kind::Wheel, 0, false, 0, -notches});
  return EM_TRUE;
}

// End and cancel both become TouchUp, so a touch the browser takes away is lifted like any other.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  Event::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Event::Kind::TouchDown
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Event::Kind::TouchMove
                                                          : Event::Kind::TouchUp;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did nothing in this event. Without this test, lifting one
    // finger would lift the others too.
    if (!t.isChanged) continue;
    self(data)->push({kind, static_cast<int>(t.identifier), false,
                      static_cast<double>(t.targetX), static_cast<double>(t.targetY)});
  }
  return EM_TRUE;  // no mouse events made up from touches, no scrolling or zooming
}

// Focus loss is queued like any input, so presses made before it are delivered first and then
// released.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* data) {
  self(data)->push({Event::Kind::Blur});
  return EM_FALSE;
}

// Hiding the page counts as losing focus; showing it again queues nothing.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  if (e->hidden) self(data)->push({Event::Kind::Blur});
  return EM_FALSE;
}

}  // namespace

// Keys are taken from the window, so the canvas needs no keyboard focus. The selector is read from
// canvas_ because the parameter has been moved from.
HtmlInputBackend::HtmlInputBackend(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  const char* canvas = canvas_.c_str();
  emscripten_set_keydown_callback(win, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(win, this, EM_TRUE, onKey);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
  // Up and move on the window: a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(win, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheel);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_blur_callback(win, this, EM_TRUE, onBlur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
}

// A null callback removes a registration. Each call must match one in the constructor, target
// included, or the browser would go on calling with a pointer to a destroyed object.
HtmlInputBackend::~HtmlInputBackend() {
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  const char* canvas = canvas_.c_str();
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

// Page identifiers can be arbitrary numbers, so each finger gets the lowest free id: with 0 and 1
// in use the next is 2, and once 0 lifts the next is 0. Only a touch going down allocates;
// otherwise an unknown finger gives -1.
int HtmlInputBackend::fingerFor(long pageFinger, bool allocate) {
  if (auto it = fingers_.find(pageFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [id](const auto& entry) { return entry.second == id; }))
    ++id;
  fingers_[pageFinger] = id;
  return id;
}

// Reading clears the flag, so several losses since the last call are reported once.
bool HtmlInputBackend::takeFocusLost() {
  const bool lost = focusLost_;
  focusLost_ = false;
  return lost;
}

// Converts to device pixels with a bottom-left origin. With a ratio of 2 and a height of 800, the
// page point (50, 100) becomes (100, 599). The height must already be in device pixels.
void HtmlInputBackend::deliver(Input& input, double pixelRatio, int height) {
  const auto point = [&](const Event& e) {
    return Vec2(static_cast<float>(e.x * pixelRatio),
                static_cast<float>(height - 1 - e.y * pixelRatio));
  };
  for (const Event& e : events_) {
    switch (e.kind) {
      case Event::Kind::Key: {
        // The code field means something different for each kind: a Key here, a button number for
        // the mouse, the page's identifier for touches.
        const Key key = static_cast<Key>(e.code);
        input.setKey(key, e.down);
        // Only the flags change here; the tilt itself is set once, after the whole queue has been
        // played.
        if (key == Key::Comma) tiltLeftKey_ = e.down;
        if (key == Key::Period) tiltRightKey_ = e.down;
        break;
      }
      case Event::Kind::MouseMove:
        input.setMousePosition(point(e));
        break;
      case Event::Kind::MouseButton:
        // Moving first makes the button change happen at its own position, not at that of the last
        // move.
        input.setMousePosition(point(e));
        input.setMouseButton(e.code, e.down);
        break;
      case Event::Kind::Wheel:
        input.addScroll(static_cast<float>(e.y));
        break;
      case Event::Kind::TouchDown:
      case Event::Kind::TouchMove:
      case Event::Kind::TouchUp: {
        const int id = fingerFor(e.code, e.kind == Event::Kind::TouchDown);
        if (id < 0) break;
        if (e.kind == Event::Kind::TouchDown) {
          input.pointerDown(id, point(e));
        } else if (e.kind == Event::Kind::TouchMove) {
          input.pointerMove(id, point(e));
        } else {
          input.pointerUp(id, point(e));
          // Forgetting the finger after pointerUp frees its id for the next touch, even one later
          // in this same queue.
          fingers_.erase(e.code);
        }
        break;
      }
      case Event::Kind::Blur:
        input.releaseAll();
        fingers_.clear();
        tiltLeftKey_ = tiltRightKey_ = false;
        stickTilt_ = 0;
        // With the remembered buttons cleared, the next poll compares against a pad with nothing
        // pressed, so a button still held is sent as a new press.
        padButtons_ = 0;
        focusLost_ = true;
        break;
    }
  }
  events_.clear();
  // Polling has to come before the tilt is worked out, since it refreshes stickTilt_.
  pollGamepads(input);
  // Each key counts for half a unit of gravity. Both together cancel to 0 but still take
  // precedence over the stick.
  const float keys = (tiltRightKey_ ? 0.5f : 0.0f) - (tiltLeftKey_ ? 0.5f : 0.0f);
  input.setTilt(tiltLeftKey_ || tiltRightKey_ ? keys : stickTilt_);
}

// Pads are read as a snapshot and not through events, so presses and releases are found by
// comparing with the previous snapshot in padButtons_.
void HtmlInputBackend::pollGamepads(Input& input) {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  // The standard mapping's buttons in GamepadButton order.
  static constexpr int kButtons[] = {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15};
  const int count = emscripten_get_num_gamepads();
  EmscriptenGamepadEvent pad;
  for (int i = 0; i < count; ++i) {
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)
      continue;
    // The button and axis numbers used below hold only for the standard mapping; other pads are
    // passed over.
    if (std::strcmp(pad.mapping, "standard") != 0) continue;
    uint32_t now = 0;
    // Packs the pad into one bit per GamepadButton, so kButtons needs an entry for each: bit 6
    // comes from page button 8. The numButtons test leaves buttons the pad lacks as released.
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
      if (kButtons[b] < pad.numButtons && pad.digitalButton[kButtons[b]]) now |= 1u << b;
    // Only bits that differ are sent. Going from 0101 to 0110, bit 0 is reported released and bit
    // 1 pressed, while bit 2 stays silent.
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
      if (((now ^ padButtons_) >> b) & 1u)
        input.setGamepadButton(static_cast<GamepadButton>(b), (now >> b) & 1u);
    padButtons_ = now;
    // Axes 0 and 1 are the left stick, with y turned because the page counts down as positive.
    // Axis 2, the right stick's x, serves as tilt; a pad without it leaves the old value.
    if (pad.numAxes >= 2)
      input.setLeftStick({static_cast<float>(pad.axis[0]), static_cast<float>(-pad.axis[1])});
    if (pad.numAxes >= 3) stickTilt_ = static_cast<float>(pad.axis[2]);
    return;  // Input keeps one pad: the first standard one
  }
}

}  // namespace platform
