/*
 * Drives an Input by hand and checks what it reports for keys, axes, the mouse, touches and
 * gamepad buttons. Each test owns its own Input, steps it with beginFrame and feeds it events in
 * between, so a reading reflects the events since the latest step. That order matters: edges,
 * pointer deltas and ended touches last until the next beginFrame, while held state and overrides
 * carry across it. Time passes only through the fixed step given to beginFrame, so the expected
 * values can be worked out by hand.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Axes ease at 3 units a second, so one step is worth 0.05 and twenty steps cross from 0 to 1. The
// frame counts in the axis tests depend on this.
constexpr float kFrame = 1.0f / 60.0f;

// An Input stepped like the engine does: beginFrame, then events for that frame.
struct Frames {
  Input in;
  void next(int n = 1) {
    // With n = 0 nothing is stepped, which the stick cases with no held key rely on.
    for (int i = 0; i < n; ++i) in.beginFrame(kFrame);
  }
};

}  // namespace

TEST(InputKeys, EdgesLastOneFrameAndHoldingDoesNotRepeatThem) {
  Frames f;
  f.next();
  f.in.setKey(Key::H, true);
  EXPECT_TRUE(f.in.getKeyDown(Key::H));
  EXPECT_TRUE(f.in.getKey(Key::H));
  EXPECT_TRUE(f.in.anyKeyDown());
  f.next();
  f.in.setKey(Key::H, true);  // a second "down" while held is not a new press
  EXPECT_FALSE(f.in.getKeyDown(Key::H));
  EXPECT_TRUE(f.in.getKey(Key::H));
  f.in.setKey(Key::H, false);
  EXPECT_TRUE(f.in.getKeyUp(Key::H));
  f.next();
  EXPECT_FALSE(f.in.getKeyUp(Key::H));
  EXPECT_FALSE(f.in.getKey(Key::H));
  EXPECT_FALSE(f.in.anyKeyDown());
}

TEST(InputKeys, TapWithinOneFrameShowsBothEdgesButIsNotHeld) {
  Frames f;
  // No beginFrame separates the two calls. Edges must therefore be recorded as events arrive;
  // comparing the held state of one frame with the next would lose this tap.
  f.in.setKey(Key::Space, true);
  f.in.setKey(Key::Space, false);
  EXPECT_TRUE(f.in.getKeyDown(Key::Space));
  EXPECT_TRUE(f.in.getKeyUp(Key::Space));
  EXPECT_FALSE(f.in.getKey(Key::Space));
}

TEST(InputKeys, NamesRoundTripAndUnknownTextIsUnknown) {
  // Key::Count is the bound, so a key added before it is covered without touching this test. Value
  // 0 is left out of the round trip.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
  // Letter case is ignored when a name is looked up.
  EXPECT_EQ(keyFromName("uparrow"), Key::UpArrow);
  EXPECT_EQ(keyFromName("Unknown"), Key::Unknown);
  EXPECT_EQ(keyFromName(""), Key::Unknown);
  EXPECT_EQ(keyFromName("Jump"), Key::Unknown);
}

TEST(InputAxes, KeysEaseToFullInAThirdOfASecondAndBackOut) {
  Frames f;
  f.next();
  f.in.setKey(Key::RightArrow, true);
  // The frame the key goes down already moves the axis.
  EXPECT_NEAR(f.in.getAxis("Horizontal"), 3 * kFrame, 1e-6);
  EXPECT_EQ(f.in.getAxisRaw("Horizontal"), 1.0f);
  // The press itself counted as the first step, so 18 more make 19, and 19 x 0.05 = 0.95 is still
  // short of full.
  f.next(18);
  EXPECT_LT(f.in.getAxis("Horizontal"), 1.0f);
  f.next(1);  // 20 frames = 1/3 s
  EXPECT_NEAR(f.in.getAxis("Horizontal"), 1.0f, 1e-5);
  f.next(10);
  // Twenty rounded additions needed a tolerance above, but past full the value is clamped, so an
  // exact comparison holds.
  EXPECT_EQ(f.in.getAxis("Horizontal"), 1.0f);

  f.in.setKey(Key::RightArrow, false);
  EXPECT_EQ(f.in.getAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(f.in.getAxis("Horizontal"), 1.0f - 3 * kFrame, 1e-5);
  f.next(10);
  // The release took its first step at once, so this is the eleventh: 1 - 11 x 0.05 = 0.45. Twenty
  // more would overshoot zero, and the axis has to stop there.
  EXPECT_NEAR(f.in.getAxis("Horizontal"), 0.5f - 3 * kFrame, 1e-5);
  f.next(20);
  EXPECT_EQ(f.in.getAxis("Horizontal"), 0.0f);
}

TEST(InputAxes, ReversingSnapsToNeutralInsteadOfEasingThroughIt) {
  Frames f;
  f.in.setKey(Key::W, true);
  f.next(30);
  ASSERT_EQ(f.in.getAxis("Vertical"), 1.0f);
  f.in.setKey(Key::W, false);
  f.in.setKey(Key::DownArrow, true);
  // The old value of 1 is dropped to 0 before this frame's step is taken, giving -0.05. Easing
  // back from 1 would still read positive here.
  EXPECT_NEAR(f.in.getAxis("Vertical"), -3 * kFrame, 1e-6);
  // Both directions held cancel out.
  f.in.setKey(Key::S, true);
  // DownArrow is still held from above, so two keys pull down against one up. The result is 0 and
  // not -1 because a direction counts once, however many of its keys are held.
  f.in.setKey(Key::UpArrow, true);
  f.next();
  EXPECT_EQ(f.in.getAxisRaw("Vertical"), 0.0f);
}

TEST(InputAxes, StickHasADeadZoneAndTheLargerOfStickAndKeysWins) {
  // The expected values fit a dead zone of 0.19: (0.595 - 0.19) / 0.81 = 0.5 and (0.5 - 0.19) /
  // 0.81 = 0.382716. Stick and keys are compared by magnitude and not added, so -0.3827 against a
  // full key gives 1, not 0.6173.
  struct Case {
    Vec2 stick;
    Key key;
    int frames;  // how long the key has been held
    float horizontal;
  } cases[] = {
      {{0.18f, 0}, Key::Unknown, 0, 0.0f},   // inside the dead zone
      {{0.595f, 0}, Key::Unknown, 0, 0.5f},  // the rest is rescaled to 0..1
      {{-1.0f, 0}, Key::Unknown, 0, -1.0f},
      {{0.5f, 0}, Key::D, 1, 0.382716f},  // a fresh key (0.05) loses to the stick
      {{-0.5f, 0}, Key::D, 30, 1.0f},     // a full key beats a half stick
  };
  for (const Case& c : cases) {
    Frames f;
    // Key::Unknown means no key in these cases, so setting it must leave the axis alone.
    f.in.setKey(c.key, true);
    f.next(c.frames);
    f.in.setLeftStick(c.stick);
    EXPECT_NEAR(f.in.getAxis("Horizontal"), c.horizontal, 1e-5)
        << c.stick.x << " with " << keyName(c.key);
    // An override replaces the result instead of competing by size: -0.25 wins even where the
    // stick or the key is at full, and the raw reading follows it.
    f.in.setAxisOverride("Horizontal", -0.25f);
    EXPECT_EQ(f.in.getAxis("Horizontal"), -0.25f);
    EXPECT_EQ(f.in.getAxisRaw("Horizontal"), -0.25f);
  }
}

TEST(InputAxes, OverridesApplyToAnyNameUntilCleared) {
  Frames f;
  f.in.setAxisOverride("Mouse ScrollWheel", 0.1f);
  f.next(3);
  EXPECT_EQ(f.in.getAxis("Mouse ScrollWheel"), 0.1f);
  f.in.setAxisOverride("Throttle", 0.7f);
  EXPECT_EQ(f.in.getAxis("Throttle"), 0.7f);
  f.in.clearAxisOverride("Mouse ScrollWheel");
  EXPECT_EQ(f.in.getAxis("Mouse ScrollWheel"), 0.0f);
  // A name with neither an override nor any input behind it reads 0 instead of failing.
  EXPECT_EQ(f.in.getAxis("Nothing"), 0.0f);
}

TEST(InputAxes, PointerAxesAreThisFramesMovementScaled) {
  Frames f;
  f.in.setMousePosition({400, 300});  // the first position is not a movement
  EXPECT_EQ(f.in.getAxis("Mouse X"), 0.0f);
  f.next();
  f.in.setMousePosition({410, 300});
  // Moves within a frame add up: from 400 to 430 is 30 pixels, and at 0.1 per pixel that reads 3.
  // The 5 pixels lost in y give -0.5.
  f.in.setMousePosition({430, 295});
  EXPECT_FLOAT_EQ(f.in.getAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(f.in.getAxis("Mouse Y"), -0.5f);
  f.in.addScroll(1);
  EXPECT_FLOAT_EQ(f.in.getAxis("Mouse ScrollWheel"), 0.1f);
  f.next();
  EXPECT_EQ(f.in.getAxis("Mouse X"), 0.0f);
  EXPECT_EQ(f.in.getAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(f.in.mousePosition(), Vec2(430, 295));
}

TEST(InputTouches, PhasesAndDeltaFollowTheFinger) {
  Frames f;
  f.in.pointerDown(3, {100, 100});
  ASSERT_EQ(f.in.touchCount(), 1);
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(f.in.touches()[0].fingerId, 3);
  f.in.pointerMove(3, {105, 100});  // same frame: still Began, no delta
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(f.in.touches()[0].deltaPosition, Vec2());

  f.next();
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Stationary);
  // The delta runs from where the finger stood when the frame began, (105, 100), and not from the
  // previous move, so ending at (115, 110) gives (10, 10).
  f.in.pointerMove(3, {110, 104});
  f.in.pointerMove(3, {115, 110});
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(f.in.touches()[0].deltaPosition, Vec2(10, 10));
  EXPECT_FLOAT_EQ(f.in.getAxis("Mouse X"), 1.0f);  // the first finger drives the pointer

  f.next();
  f.in.pointerMove(3, {115, 110});  // no change of position is no movement
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(f.in.touches()[0].deltaPosition, Vec2());

  f.in.pointerUp(3, {120, 110});
  ASSERT_EQ(f.in.touchCount(), 1);  // visible in the frame it ended
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Ended);
  // Lifting the finger somewhere new still counts as movement: from x = 115 to 120 is 5.
  EXPECT_EQ(f.in.touches()[0].deltaPosition, Vec2(5, 0));
  f.next();
  EXPECT_EQ(f.in.touchCount(), 0);
  f.in.pointerMove(3, {0, 0});  // a finger that is not down is ignored
  f.in.pointerUp(3, {0, 0});
  EXPECT_EQ(f.in.touchCount(), 0);
}

TEST(InputTouches, SecondFingerDoesNotMoveThePointerAndFingersKeepTheirOrder) {
  Frames f;
  f.in.pointerDown(0, {100, 100});
  f.in.pointerDown(1, {300, 100});
  f.in.pointerDown(1, {310, 100});  // a repeated down is a move
  ASSERT_EQ(f.in.touchCount(), 2);
  f.next();
  f.in.pointerMove(1, {350, 100});
  EXPECT_EQ(f.in.getAxis("Mouse X"), 0.0f);
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Stationary);
  // The repeated down left finger 1 at x = 310, so 350 is a move of 40; measured from the first
  // down it would be 50.
  EXPECT_EQ(f.in.touches()[1].deltaPosition, Vec2(40, 0));
}

TEST(InputTouches, MouseLeftButtonIsFingerZeroUntilARealFingerTouches) {
  Frames f;
  f.in.setMousePosition({50, 60});
  f.in.setMouseButton(0, true);
  ASSERT_EQ(f.in.touchCount(), 1);
  EXPECT_TRUE(f.in.touches()[0].fromMouse);
  EXPECT_EQ(f.in.touches()[0].fingerId, 0);
  EXPECT_EQ(f.in.touches()[0].position, Vec2(50, 60));
  EXPECT_TRUE(f.in.getMouseButtonDown(0));
  f.next();
  f.in.setMousePosition({70, 60});
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(f.in.touches()[0].deltaPosition, Vec2(20, 0));

  // A real finger takes over: the stand-in is cancelled, not ended.
  f.in.pointerDown(0, {500, 500});
  // Both entries have finger id 0 during this frame, with the cancelled one first, so fromMouse is
  // what tells them apart.
  ASSERT_EQ(f.in.touchCount(), 2);
  EXPECT_EQ(f.in.touches()[0].phase, TouchPhase::Canceled);
  EXPECT_FALSE(f.in.touches()[1].fromMouse);
  f.next();
  ASSERT_EQ(f.in.touchCount(), 1);
  f.in.setMouseButton(0, false);
  f.in.setMouseButton(0, true);  // while a finger is down the mouse makes no touch
  EXPECT_EQ(f.in.touchCount(), 1);
  EXPECT_TRUE(f.in.getMouseButton(0));

  f.in.pointerUp(0, {500, 500});
  f.in.setMouseButton(0, false);
  f.next();
  f.in.setMouseButton(1, true);  // other buttons are only buttons
  EXPECT_EQ(f.in.touchCount(), 0);
  EXPECT_FALSE(f.in.getMouseButton(7));
}

TEST(InputRelease, FocusLossReleasesEverythingWithUpEdgesButKeepsOverrides) {
  Frames f;
  f.in.setKey(Key::UpArrow, true);
  f.in.setMouseButton(0, true);
  // This real finger cancels the touch made by the mouse button, and the next frame drops that
  // one, so releaseAll finds finger 2 alone.
  f.in.pointerDown(2, {1, 1});
  f.in.setGamepadButton(GamepadButton::South, true);
  f.in.setLeftStick({0, 1});
  f.in.setTilt(0.8f);
  f.in.setAxisOverride("Horizontal", 1.0f);
  f.next();
  f.in.releaseAll();
  EXPECT_FALSE(f.in.getKey(Key::UpArrow));
  EXPECT_TRUE(f.in.getKeyUp(Key::UpArrow));
  EXPECT_TRUE(f.in.getMouseButtonUp(0));
  EXPECT_FALSE(f.in.getGamepadButton(GamepadButton::South));
  EXPECT_EQ(f.in.acceleration().x, 0.0f);
  // The arrow key and the stick both pushed this axis up, so a reading of 0 needs both to have
  // been cleared.
  EXPECT_EQ(f.in.getAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(f.in.getAxis("Horizontal"), 1.0f);
  for (const Touch& t : f.in.touches())
    EXPECT_TRUE(t.phase == TouchPhase::Canceled || t.phase == TouchPhase::Ended);
  f.next();
  EXPECT_EQ(f.in.touchCount(), 0);
}

TEST(InputGamepad, ButtonDownEdgeLastsOneFrame) {
  Frames f;
  f.in.setGamepadButton(GamepadButton::Start, true);
  EXPECT_TRUE(f.in.getGamepadButtonDown(GamepadButton::Start));
  // Gamepad buttons count towards anyKeyDown just as keys do.
  EXPECT_TRUE(f.in.anyKeyDown());
  f.next();
  EXPECT_FALSE(f.in.getGamepadButtonDown(GamepadButton::Start));
  EXPECT_TRUE(f.in.getGamepadButton(GamepadButton::Start));
}
