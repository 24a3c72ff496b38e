#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"
#include "vehicle/SteeringWheel.h"

using namespace carpark;
using platform::Vec2;

namespace {

constexpr Vec2 kHub{100, 100};

platform::PointerEventData at(Vec2 p) {
  platform::PointerEventData e;
  e.position = p;
  return e;
}

// A wheel with its hub at kHub, driven by calling its handlers directly.
struct Wheel : ::testing::Test {
  testsupport::World world;
  SteeringWheel* wheel = nullptr;
  void SetUp() override {
    wheel = &world.create("Wheel").addComponent<SteeringWheel>();
    wheel->centerPoint = kHub;
  }
  /// Presses at the first point, drags through the rest.
  void drag(const std::vector<Vec2>& path) {
    wheel->PressEvent(at(path.front()));
    for (size_t i = 1; i < path.size(); ++i) wheel->DragEvent(at(path[i]));
  }
};

}  // namespace

TEST_F(Wheel, DragRoundTheHubTurnsIt) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;
    float angle;
  };
  const Case cases[] = {
      {"quarter turn clockwise", {{100, 150}, {150, 100}}, 90},
      {"quarter turn anticlockwise", {{100, 150}, {50, 100}}, -90},
      {"over the bottom, clockwise", {{150, 100}, {100.1f, 50}, {50, 100}}, 180},
      {"over the top, clockwise", {{50, 100}, {99.9f, 150}, {150, 100}}, 180},
      {"past full lock stays at the lock",
       {{100, 150}, {150, 100}, {100.1f, 50}, {50, 100}, {99.9f, 150}},
       200},
      {"anticlockwise past full lock",
       {{100, 150}, {50, 100}, {99.9f, 50}, {150, 100}, {100.1f, 150}},
       -200},
  };
  for (const Case& c : cases) {
    wheel->wheelAngle = 0;
    drag(c.path);
    EXPECT_NEAR(wheel->GetAngle(), c.angle, 0.5f) << c.what;
    EXPECT_NEAR(wheel->GetClampedValue(), c.angle / 200.0f, 0.01f) << c.what;
    EXPECT_TRUE(wheel->wheelBeingHeld) << c.what;
  }
}

TEST_F(Wheel, TheHubIsADeadZoneThatStillTracksThePointer) {
  drag({{100, 150}, {110, 105}, {104, 117}});  // both within 20 px of the hub
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
  EXPECT_NEAR(wheel->wheelPrevAngle, 13.24f, 0.05f);
  // Leaving the dead zone along the same line: no jump.
  wheel->DragEvent(at({108, 134}));
  EXPECT_NEAR(wheel->wheelAngle, 0.0f, 0.05f);
  // Exactly 20 px away still counts as the hub.
  wheel->PressEvent(at({100, 150}));
  wheel->DragEvent(at({120, 100}));
  EXPECT_NEAR(wheel->wheelAngle, 0.0f, 0.05f);
}

TEST_F(Wheel, ReleaseDragsOnceMoreThenLetsGo) {
  wheel->PressEvent(at({100, 150}));
  wheel->ReleaseEvent(at({150, 100}));
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f);
  EXPECT_FALSE(wheel->wheelBeingHeld);
}

TEST_F(Wheel, ReleasedAt100DegreesItReturnsInHalfASecondWithoutOvershoot) {
  wheel->wheelAngle = 100;
  for (int frame = 1; frame <= 40; ++frame) {
    world.frames(1);
    ASSERT_GE(wheel->wheelAngle, 0.0f) << "overshot at frame " << frame;
    if (frame == 15) {
      EXPECT_NEAR(wheel->wheelAngle, 50.0f, 0.01f);
    }
  }
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
  // Half a second of 1/60 s frames is 30 steps of 3.33 degrees; rounding may leave a
  // sliver for one more frame, never more.
  wheel->wheelAngle = -100;
  world.frames(30);
  EXPECT_NEAR(wheel->wheelAngle, 0.0f, 1e-3f);
  world.frames(1);
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
}

TEST_F(Wheel, AHeldWheelStaysPut) {
  drag({{100, 150}, {150, 100}});
  world.frames(30);
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f);
}

TEST(SteeringWheel, ThePictureTurnsUnderTheMouse) {
  testsupport::World world;
  auto& input = world.engine().provide(std::make_unique<platform::Input>());
  platform::UiModule::install(world.engine());
  // Input changes land inside a frame's input step, as the window's events do.
  auto frame = [&](auto&& feed) {
    input.beginFrame(1.0f / 60.0f);
    feed();
    world.frames(1);
  };
  platform::SceneObject& canvas = world.create("Canvas");
  canvas.addComponent<platform::Canvas>();
  platform::SceneObject& picture = world.create("Wheel", &canvas);
  auto& rect = picture.addComponent<platform::UiRect>();
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.sizeDelta = {200, 200};
  rect.anchoredPosition = {200, 200};
  auto& image = picture.addComponent<platform::Image>();
  auto& wheel = world.create("Controls").addComponent<SteeringWheel>();
  wheel.UI_Element = &image;
  frame([] {});
  EXPECT_EQ(wheel.rectT.get(), &rect);
  // The default canvas on a 1280x720 screen: one unit is one pixel.
  EXPECT_NEAR(wheel.centerPoint.x, 200.0f, 1e-3f);
  EXPECT_NEAR(wheel.centerPoint.y, 200.0f, 1e-3f);

  frame([&] { input.setMousePosition({200, 280}); });
  frame([&] { input.setMouseButton(0, true); });
  EXPECT_TRUE(wheel.wheelBeingHeld);
  for (Vec2 p : {Vec2{240, 270}, Vec2{270, 240}, Vec2{280, 200}})
    frame([&] { input.setMousePosition(p); });
  EXPECT_NEAR(wheel.wheelAngle, 90.0f, 0.5f);
  EXPECT_NEAR(platform::DeltaAngle(picture.transform().localEulerAngles().z, -90.0f), 0.0f, 0.5f);
  frame([&] { input.setMouseButton(0, false); });
  EXPECT_FALSE(wheel.wheelBeingHeld);
  for (int i = 0; i < 60; ++i) frame([] {});
  EXPECT_FLOAT_EQ(wheel.wheelAngle, 0.0f);
}

TEST(SteeringWheel, TheHubFollowsThePictureWhenTheScreenChangesSize) {
  testsupport::World world;
  auto& input = world.engine().provide(std::make_unique<platform::Input>());
  platform::UiModule::install(world.engine());
  auto frame = [&](auto&& feed) {
    input.beginFrame(1.0f / 60.0f);
    feed();
    world.frames(1);
  };
  platform::SceneObject& canvas = world.create("Canvas");
  canvas.addComponent<platform::Canvas>();
  platform::SceneObject& picture = world.create("Wheel", &canvas);
  auto& rect = picture.addComponent<platform::UiRect>();
  rect.anchorMin = rect.anchorMax = {1, 0};  // kept at the bottom-right corner
  rect.sizeDelta = {200, 200};
  rect.anchoredPosition = {-200, 200};
  auto& image = picture.addComponent<platform::Image>();
  auto& wheel = world.create("Controls").addComponent<SteeringWheel>();
  wheel.UI_Element = &image;
  frame([] {});
  EXPECT_NEAR(wheel.centerPoint.x, 1080.0f, 1e-3f);

  // Full screen on a bigger display: the canvas scales by 1.5 and the picture moves with its
  // corner; so does the hub.
  platform::Screen& screen = platform::Screen::of(world.engine());
  screen.width = 1920;
  screen.height = 1080;
  frame([] {});
  EXPECT_NEAR(wheel.centerPoint.x, 1920 - 300.0f, 1e-3f);
  EXPECT_NEAR(wheel.centerPoint.y, 300.0f, 1e-3f);
  // A quarter turn round the picture's centre is a quarter turn of the wheel.
  frame([&] { input.setMousePosition({1620, 400}); });
  frame([&] { input.setMouseButton(0, true); });
  for (Vec2 p : {Vec2{1670, 387}, Vec2{1707, 350}, Vec2{1720, 300}})
    frame([&] { input.setMousePosition(p); });
  EXPECT_NEAR(wheel.wheelAngle, 90.0f, 0.5f);
}
