/*
 * Keeps the input state of the current frame: sources write into it through the setters and
 * pointer calls, and the game reads it through the getters. Held state lasts until it is changed,
 * while edges, pointer movement and scroll cover one frame and are cleared by beginFrame, which
 * therefore has to run before the sources feed events. Mouse and touch share state: the first
 * finger moves the mouse position, and the left button stands in for a finger when no real touch
 * is active. Named axes are computed on reading from keys, stick and pointer, unless an override
 * is set.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

namespace {

// Indexed by the value of Key, so the order must follow the enum. The assertion below compares the
// counts and would not notice two swapped names.
constexpr const char* kKeyNames[] = {"Unknown",
                                     "A",
                                     "B",
                                     "C",
                                     "D",
                                     "E",
                                     "F",
                                     "G",
                                     "H",
                                     "I",
                                     "J",
                                     "K",
                                     "L",
                                     "M",
                                     "N",
                                     "O",
                                     "P",
                                     "Q",
                                     "R",
                                     "S",
                                     "T",
                                     "U",
                                     "V",
                                     "W",
                                     "X",
                                     "Y",
                                     "Z",
                                     "Alpha0",
                                     "Alpha1",
                                     "Alpha2",
                                     "Alpha3",
                                     "Alpha4",
                                     "Alpha5",
                                     "Alpha6",
                                     "Alpha7",
                                     "Alpha8",
                                     "Alpha9",
                                     "Space",
                                     "Return",
                                     "Escape",
                                     "Tab",
                                     "Backspace",
                                     "Delete",
                                     "LeftShift",
                                     "RightShift",
                                     "LeftControl",
                                     "RightControl",
                                     "LeftAlt",
                                     "RightAlt",
                                     "UpArrow",
                                     "DownArrow",
                                     "LeftArrow",
                                     "RightArrow",
                                     "PageUp",
                                     "PageDown",
                                     "Home",
                                     "End",
                                     "F1",
                                     "F2",
                                     "F3",
                                     "F4",
                                     "F5",
                                     "F6",
                                     "F7",
                                     "F8",
                                     "F9",
                                     "F10",
                                     "F11",
                                     "F12",
                                     "Comma",
                                     "Period"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "every key needs a name");

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, hence the casts to
           // unsigned char.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

size_t index(Key k) {
  return static_cast<size_t>(k);
}
size_t index(GamepadButton b) {
  return static_cast<size_t>(b);
}

// Rescales what lies beyond the dead zone so that the output starts from 0 instead of jumping to
// 0.19. An input of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and the sign is put back at the end.
float deadZoned(float v) {
  float a = std::fabs(v);
  if (a < Input::kStickDeadZone) return 0.0f;
  float scaled = std::min(1.0f, (a - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
  return v < 0 ? -scaled : scaled;
}

// Compares magnitudes and keeps the sign, so -1 beats 0.5. On a tie the first argument wins, which
// the axis code uses for the keys.
float larger(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

bool ended(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

Key keyFromName(std::string_view name) {
  // Starts at 1 because entry 0 is the name of Key::Unknown, which is the fallback result anyway.
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (equalsIgnoringCase(name, kKeyNames[i])) return static_cast<Key>(i);
  return Key::Unknown;
}

const char* keyName(Key key) {
  size_t i = index(key);
  // A negative key turns into a huge size_t, so it gets "Unknown" just like values past the end.
  return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

Input::Input() = default;

bool Input::getKey(Key key) const {
  // Key::Count and above read as false. Key::Unknown is a valid index but stays 0, because setKey
  // refuses it.
  return key < Key::Count && keys_[index(key)];
}
bool Input::getKeyDown(Key key) const {
  return key < Key::Count && keysDown_[index(key)];
}
bool Input::getKeyUp(Key key) const {
  return key < Key::Count && keysUp_[index(key)];
}

bool Input::anyKeyDown() const {
  auto any = [](const auto& edges) {
    return std::any_of(edges.begin(), edges.end(), [](uint8_t e) { return e != 0; });
  };
  return any(keysDown_) || any(mouseDown_) || any(padDown_);
}

float Input::keyTarget(Key negA, Key negB, Key posA, Key posB) const {
  bool neg = getKey(negA) || getKey(negB);
  bool pos = getKey(posA) || getKey(posB);
  // Opposite keys held together cancel out to 0, and holding both keys of one side still counts as
  // 1.
  return static_cast<float>(pos) - static_cast<float>(neg);
}

float Input::horizontalKeys() const {
  return keyTarget(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
}

float Input::verticalKeys() const {
  return keyTarget(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
}

// Works out the eased value without storing it, so repeated axis reads within a frame agree as
// long as the input is unchanged. With a frame step of 0.02 s the value moves by up to 3 * 0.02 =
// 0.06.
float Input::easedKeys(float base, float target) const {
  // Pressing the opposite direction drops to neutral first instead of easing through it,
  // so a steering reversal is immediate.
  if (target != 0 && base != 0 && (target > 0) != (base > 0)) base = 0;
  return MoveTowards(base, target, kKeyAxisSpeed * frameDt_);
}

float Input::getAxis(std::string_view name) const {
  if (auto it = overrides_.find(std::string(name)); it != overrides_.end()) return it->second;
  if (name == "Horizontal")
    return larger(easedKeys(horizontal_, horizontalKeys()), deadZoned(leftStick_.x));
  if (name == "Vertical")
    return larger(easedKeys(vertical_, verticalKeys()), deadZoned(leftStick_.y));
  if (name == "Mouse X") return mouseDelta_.x * kPointerAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kPointerAxisScale;
  if (name == "Mouse ScrollWheel") return scroll_ * kPointerAxisScale;
  return 0.0f;
}

float Input::getAxisRaw(std::string_view name) const {
  // Checked here as well because the two branches below return without going through getAxis.
  if (auto it = overrides_.find(std::string(name)); it != overrides_.end()) return it->second;
  if (name == "Horizontal") return larger(horizontalKeys(), deadZoned(leftStick_.x));
  if (name == "Vertical") return larger(verticalKeys(), deadZoned(leftStick_.y));
  return getAxis(name);
}

bool Input::getMouseButton(int b) const {
  return b >= 0 && b < 3 && mouse_[b];
}
bool Input::getMouseButtonDown(int b) const {
  return b >= 0 && b < 3 && mouseDown_[b];
}
bool Input::getMouseButtonUp(int b) const {
  return b >= 0 && b < 3 && mouseUp_[b];
}

bool Input::getGamepadButton(GamepadButton b) const {
  return b < GamepadButton::Count && pad_[index(b)];
}
bool Input::getGamepadButtonDown(GamepadButton b) const {
  return b < GamepadButton::Count && padDown_[index(b)];
}

void Input::beginFrame(float dt) {
  // Commit last frame's easing (its keys, its step) before this frame's step takes over.
  horizontal_ = easedKeys(horizontal_, horizontalKeys());
  vertical_ = easedKeys(vertical_, verticalKeys());
  // A negative step becomes 0, so easing stands still instead of running backwards.
  frameDt_ = std::max(0.0f, dt);

  // The arrays of held keys and buttons are left alone; clearing them would make the next repeated
  // down look like a new press.
  keysDown_.fill(0);
  keysUp_.fill(0);
  padDown_.fill(0);
  mouseDown_.fill(0);
  mouseUp_.fill(0);
  mouseDelta_ = {};
  scroll_ = 0;

  // Removal waits until the next frame starts, so the game gets to see the final phase. The order
  // of the remaining touches is kept, and pointerMove depends on it to find the primary finger.
  std::erase_if(touches_, ended);
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

// Edges come from comparing with the held state, so a repeated down sets no new edge. A press and
// release within one frame leaves both edges set although the key is no longer held.
void Input::setKey(Key key, bool down) {
  if (key <= Key::Unknown || key >= Key::Count) return;
  uint8_t& held = keys_[index(key)];
  if (down && !held) keysDown_[index(key)] = 1;
  if (!down && held) keysUp_[index(key)] = 1;
  held = down;
}

void Input::setAxisOverride(std::string_view name, float value) {
  overrides_[std::string(name)] = value;
}

void Input::clearAxisOverride(std::string_view name) {
  overrides_.erase(std::string(name));
}

void Input::setLeftStick(Vec2 stick) {
  // The raw stick value is stored, with the dead zone applied when an axis is read.
  leftStick_ = {Clamp(stick.x, -1.0f, 1.0f), Clamp(stick.y, -1.0f, 1.0f)};
}

void Input::setGamepadButton(GamepadButton b, bool down) {
  if (b >= GamepadButton::Count) return;
  uint8_t& held = pad_[index(b)];
  if (down && !held) padDown_[index(b)] = 1;
  held = down;
}

// The mouse's touch has finger id 0 and a real finger may have the same, so fromMouse is part of
// the match. The pointer is valid until touches_ grows or is trimmed.
Touch* Input::activeTouch(int fingerId, bool fromMouse) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId && t.fromMouse == fromMouse && !ended(t)) return &t;
  return nullptr;
}

bool Input::realTouchActive() const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return !t.fromMouse && !ended(t); });
}

void Input::moveTouch(Touch& touch, Vec2 position) {
  if (position == touch.position) return;
  // A touch keeps its Began phase (and zero delta) for the frame it began in.
  if (touch.phase != TouchPhase::Began) {
    // Adds up, so two moves of 3 and 4 pixels in one frame report 7.
    touch.deltaPosition += position - touch.position;
    touch.phase = TouchPhase::Moved;
  }
  touch.position = position;
}

void Input::pointerDown(int fingerId, Vec2 position) {
  if (Touch* mouse = activeTouch(0, true)) mouse->phase = TouchPhase::Canceled;
  if (activeTouch(fingerId, false)) {
    pointerMove(fingerId, position);
    return;
  }
  // Has to be asked before the push, or the new touch would count as an active one and never be
  // first.
  bool first = !realTouchActive();
  touches_.push_back(Touch{fingerId, position, {}, TouchPhase::Began, false});
  if (first) {
    // Sets the position without adding to mouseDelta_, so touching down far from the last position
    // does not swing the mouse axes.
    mousePosition_ = position;
    havePointer_ = true;
  }
}

void Input::pointerMove(int fingerId, Vec2 position) {
  Touch* t = activeTouch(fingerId, false);
  if (!t) return;
  bool primary = false;
  // The primary finger is the earliest in the list that has not ended; the others move their own
  // touch but leave the mouse position alone.
  for (const Touch& o : touches_)
    if (!o.fromMouse && !ended(o)) {
      primary = &o == t;
      break;
    }
  if (primary) {
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
  }
  moveTouch(*t, position);
}

void Input::pointerUp(int fingerId, Vec2 position) {
  if (!activeTouch(fingerId, false)) return;
  // The last stretch of movement goes through pointerMove so that it counts in the deltas; the
  // phase it may set is then replaced by Ended. The touch is still active afterwards, so the
  // second lookup finds it.
  pointerMove(fingerId, position);
  activeTouch(fingerId, false)->phase = TouchPhase::Ended;
}

void Input::setMousePosition(Vec2 position) {
  if (havePointer_) mouseDelta_ += position - mousePosition_;
  mousePosition_ = position;
  havePointer_ = true;
  if (Touch* t = activeTouch(0, true)) moveTouch(*t, position);
}

void Input::setMouseButton(int button, bool down) {
  if (button < 0 || button >= 3) return;
  uint8_t& held = mouse_[button];
  if (down == static_cast<bool>(held)) return;
  held = down;
  (down ? mouseDown_ : mouseUp_)[button] = 1;
  if (button != 0) return;
  if (down && !realTouchActive())
    touches_.push_back(Touch{0, mousePosition_, {}, TouchPhase::Began, true});
  else if (!down)
    if (Touch* t = activeTouch(0, true)) t->phase = TouchPhase::Ended;
}

void Input::addScroll(float amount) {
  scroll_ += amount;
}

void Input::releaseAll() {
  // Going through setKey and setMouseButton records the up edges. The mouse's touch thereby
  // becomes Ended before the loop at the end, which cancels the real touches still active. The
  // eased axis values are not reset, so a key axis glides back to 0.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i]) setKey(static_cast<Key>(i), false);
  for (int b = 0; b < 3; ++b) setMouseButton(b, false);
  pad_.fill(0);
  leftStick_ = {};
  tilt_ = 0;
  for (Touch& t : touches_)
    if (!ended(t)) t.phase = TouchPhase::Canceled;
}

}  // namespace platform
