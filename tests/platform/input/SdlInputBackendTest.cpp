/*
 * Checks how SDL events become Input state. Feed builds one zeroed SDL_Event per call, fills in
 * the fields that matter and passes it through SdlInputBackend::feed with a fixed 800 x 600
 * window, after which the tests read the Input it wrote to. The backend remembers things between
 * events, such as finger ids and stick positions, so the order of events within a test matters and
 * each test starts with a new Feed.
 */
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace platform;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Synthetic SDL events fed straight to the backend; no SDL initialisation is needed.
struct Feed {
  Input in;
  SdlInputBackend backend;
  void operator()(const SDL_Event& e) { backend.feed(in, e, kWidth, kHeight); }

  void key(SDL_Keycode sym, bool down, bool repeat = false,
           SDL_Scancode scan = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.repeat = repeat;
    (*this)(e);
  }
  // Positions are fractions of the window, as SDL reports them. The default device is an ordinary
  // one; passing SDL_MOUSE_TOUCHID marks the touch as made from the mouse.
  void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    (*this)(e);
  }
  void axis(SDL_GameControllerAxis a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = a;
    e.caxis.value = v;
    (*this)(e);
  }
  void focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    (*this)(e);
  }
};

}  // namespace

TEST(SdlInput, KeysMapByKeycodeOrPositionAndRepeatsAreIgnored) {
  // The last case has a keycode that matches no Key, so the scancode, the key's physical place,
  // decides. Keypad Enter shares Key::Return with the main one.
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scan;
    Key key;
  } cases[] = {
      {SDLK_w, SDL_SCANCODE_W, Key::W},
      {SDLK_UP, SDL_SCANCODE_UP, Key::UpArrow},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, Key::Space},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Return},
      {SDLK_7, SDL_SCANCODE_7, Key::Alpha7},
      {SDLK_F12, SDL_SCANCODE_F12, Key::F12},
      {0x0440, SDL_SCANCODE_H, Key::H},  // a Cyrillic layout's letter on the H key
  };
  for (const Case& c : cases) {
    Feed f;
    f.key(c.sym, true, false, c.scan);
    EXPECT_TRUE(f.in.getKeyDown(c.key)) << keyName(c.key);
    f.key(c.sym, false, false, c.scan);
    EXPECT_FALSE(f.in.getKey(c.key)) << keyName(c.key);
  }
  Feed f;
  f.key(SDLK_h, true);
  f.focusLost();
  f.key(SDLK_h, true, /*repeat=*/true);  // auto-repeat after focus loss must not re-press
  EXPECT_FALSE(f.in.getKey(Key::H));
}

TEST(SdlInput, MouseRowsAreFlippedAndTouchCopiesOfTheMouseAreIgnored) {
  Feed f;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 0;
  f(e);
  // SDL counts rows from the top and Input from the bottom, so row 0 becomes 600 - 1 - 0 = 599.
  EXPECT_EQ(f.in.mousePosition(), Vec2(10, kHeight - 1));
  ASSERT_EQ(f.in.touchCount(), 1);  // the mouse stands in for finger 0
  EXPECT_TRUE(f.in.touches()[0].fromMouse);

  e = {};
  e.type = SDL_MOUSEMOTION;
  // SDL marks mouse events it makes from touches with this id. Taking them as well would count a
  // finger twice, so the position must stay put.
  e.motion.which = SDL_TOUCH_MOUSEID;
  e.motion.x = 400;
  e.motion.y = 300;
  f(e);
  EXPECT_EQ(f.in.mousePosition(), Vec2(10, kHeight - 1));

  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.preciseY = 2;
  // A flipped wheel reports the opposite sign, so 2 becomes -2, and at 0.1 per notch the axis
  // reads -0.2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  f(e);
  EXPECT_FLOAT_EQ(f.in.getAxis("Mouse ScrollWheel"), -0.2f);
}

TEST(SdlInput, FingersGetSmallReusedIdsAndWindowPixels) {
  Feed f;
  f.finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.25f);
  f.finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f);
  ASSERT_EQ(f.in.touchCount(), 2);
  EXPECT_EQ(f.in.touches()[0].fingerId, 0);
  // 0.25 x 800 = 200 across and (1 - 0.25) x 600 = 450 up. A y of 1.0 is the bottom edge and gives
  // 0.
  EXPECT_EQ(f.in.touches()[0].position, Vec2(200, 450));
  EXPECT_EQ(f.in.touches()[1].fingerId, 1);
  EXPECT_EQ(f.in.touches()[1].position, Vec2(400, 0));
  f.finger(SDL_FINGERUP, 987654321, 0.25f, 0.25f);
  // Starting a new frame drops the lifted finger from the list. Its id 0 is free again, so the
  // next finger takes it while finger 1 keeps its own.
  f.in.beginFrame(1 / 60.0f);
  f.finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
  EXPECT_EQ(f.in.touches().back().fingerId, 0);
  f.finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // SDL's copy of the mouse
  EXPECT_EQ(f.in.touchCount(), 2);
}

TEST(SdlInput, LeftStickPointsUpAndTiltComesFromTheRightStickOrKeys) {
  Feed f;
  f.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's y points down
  f.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // The two ends of the 16-bit range differ in size by one, yet both must read as full. The axes
  // are also independent: a diagonal push keeps 1 on each.
  EXPECT_FLOAT_EQ(f.in.getAxisRaw("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(f.in.getAxisRaw("Horizontal"), 1.0f);

  f.axis(SDL_CONTROLLER_AXIS_RIGHTX, -16384);
  EXPECT_NEAR(f.in.acceleration().x, -0.5f, 1e-4);
  // A tilt key overrides the right stick while held. The stick sends no new event when the key is
  // released, so the backend has to remember its last value.
  f.key(SDLK_PERIOD, true);
  EXPECT_FLOAT_EQ(f.in.acceleration().x, SdlInputBackend::kKeyTilt);
  f.key(SDLK_PERIOD, false);
  EXPECT_NEAR(f.in.acceleration().x, -0.5f, 1e-4);  // back to the stick
  f.key(SDLK_COMMA, true);
  EXPECT_FLOAT_EQ(f.in.acceleration().x, -SdlInputBackend::kKeyTilt);

  f.focusLost();
  EXPECT_EQ(f.in.acceleration().x, 0.0f);
  // Any left stick event passes on both axes. Had the backend kept the old y through the focus
  // loss, this x event would bring Vertical back to 1.
  f.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);  // the other stick axis was forgotten too
  EXPECT_EQ(f.in.getAxisRaw("Vertical"), 0.0f);
}

TEST(SdlInput, ControllerButtonsMapToTheirPlaces) {
  Feed f;
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  f(e);
  e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  f(e);
  EXPECT_TRUE(f.in.getGamepadButtonDown(GamepadButton::South));
  EXPECT_TRUE(f.in.getGamepadButton(GamepadButton::DpadLeft));
  // The button field still holds DPAD_LEFT from the press above, so this releases that button and
  // leaves A down.
  e.type = SDL_CONTROLLERBUTTONUP;
  f(e);
  EXPECT_FALSE(f.in.getGamepadButton(GamepadButton::DpadLeft));
}
