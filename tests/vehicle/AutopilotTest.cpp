// The autopilot's rules (where the car is on its route, how it steers forwards and backing
// up, which pedal holds a speed) and the component: it drives only when the run asks for
// it, and then only through the controls a player works.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/input/Input.h"
#include "platform/storage/PreferenceStore.h"
#include "support/World.h"
#include "vehicle/Autopilot.h"
#include "vehicle/AutopilotRoute.h"
#include "vehicle/AutopilotRules.h"
#include "vehicle/InputSystem.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleController2017.h"

using namespace carpark;
using platform::Vec3;
namespace ap = carpark::autopilot;

TEST(AutopilotRules, PursuitSteersTowardsTheTargetBothWays) {
  struct Case {
    const char* what;
    Vec3 target;
    bool reverse;
    int sign;  // of the steer: 1 right, -1 left, 0 straight
  };
  // Car at the origin facing +z (x is its right); rear axle at the origin too.
  const Case cases[] = {
      {"straight ahead", {0, 0, 5}, false, 0},
      {"ahead and right", {2, 0, 5}, false, 1},
      {"ahead and left", {-2, 0, 5}, false, -1},
      {"behind, backing straight", {0, 0, -5}, true, 0},
      // Backing up, a driver turns the wheel towards where the rear should go.
      {"behind and right, backing", {2, 0, -5}, true, 1},
      {"behind and left, backing", {-2, 0, -5}, true, -1},
  };
  for (const Case& c : cases) {
    const float s = ap::pursuitSteer({0, 0, 0}, {0, 0, 1}, c.target, 2.6f, 43.0f, c.reverse);
    if (c.sign == 0)
      EXPECT_NEAR(s, 0.0f, 1e-5f) << c.what;
    else
      EXPECT_EQ(s > 0 ? 1 : -1, c.sign) << c.what << " steer " << s;
    EXPECT_LE(std::fabs(s), 1.0f) << c.what;
  }
  // A target behind the car while driving forwards: full lock to its side.
  EXPECT_FLOAT_EQ(ap::pursuitSteer({0, 0, 0}, {0, 0, 1}, {1, 0, -3}, 2.6f, 43, false), 1.0f);
}

TEST(AutopilotRules, PedalHoldsTheTargetSpeedInTheWantedDirection) {
  struct Case {
    float speed, target;
    bool reverse;
    ap::Pedal pedal;
  };
  const Case cases[] = {
      {0, 3, false, ap::Pedal::Gas},   {2.9f, 3, false, ap::Pedal::Coast},
      {4, 3, false, ap::Pedal::Brake}, {-1, 3, false, ap::Pedal::Gas},  // rolling back
      {-2, 2, true, ap::Pedal::Coast}, {-0.5f, 2, true, ap::Pedal::Gas},
      {1, 2, true, ap::Pedal::Gas},  // rolling forwards, wants back: the service brake
      {1, 0, false, ap::Pedal::Brake}, {0.01f, 0, true, ap::Pedal::Brake},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ap::pedalFor(c.speed, c.target, c.reverse), c.pedal)
        << c.speed << " -> " << c.target << (c.reverse ? " backing" : "");
}

TEST(AutopilotRules, GasIsTappedOnlyNearTheTargetSpeed) {
  EXPECT_EQ(ap::gasDuty(0, 3, false), 1.0f);         // far below: held
  EXPECT_EQ(ap::gasDuty(-0.5f, 3, false), 1.0f);     // rolling the wrong way: held
  EXPECT_EQ(ap::gasDuty(2.9f, 3, false), 0.25f);     // just below: a quarter of the frames
  EXPECT_EQ(ap::gasDuty(-2.9f, 3, true), 0.25f);     // the same backing up
  EXPECT_EQ(ap::gasDuty(0.4f, 0.45f, false), 1.0f);  // creeping: a released pedal brakes
}

TEST(AutopilotRules, ApproachSlowsToAStopAtTheEnd) {
  EXPECT_EQ(ap::approachSpeed(3, 0), 0.0f);
  EXPECT_EQ(ap::approachSpeed(3, -0.2f), 0.0f);
  EXPECT_FLOAT_EQ(ap::approachSpeed(3, 50), 3.0f);
  EXPECT_LT(ap::approachSpeed(3, 0.3f), 1.0f);
  EXPECT_GT(ap::approachSpeed(3, 0.01f), 0.0f);  // still creeps onto the mark
}

TEST(AutopilotRules, LocateFollowsTheRouteAndReadsAnOvershoot) {
  const std::vector<Vec3> path = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  ap::PathPosition p = ap::locate(path, {0.5f, 0, 4}, 0);
  EXPECT_EQ(p.segment, 0);
  EXPECT_NEAR(p.along, 4, 1e-4);
  EXPECT_NEAR(p.remaining, 16, 1e-4);
  p = ap::locate(path, {6, 0, 9}, 0);
  EXPECT_EQ(p.segment, 1);
  EXPECT_NEAR(p.remaining, 4, 1e-4);
  // Past the last point the distance left goes negative.
  EXPECT_NEAR(ap::locate(path, {11, 0, 10}, 1).remaining, -1, 1e-4);
  // The search starts at the given segment: a car already on the second leg of the route
  // is not pulled back onto the first one it passes close to.
  EXPECT_EQ(ap::locate(path, {1, 0, 9.5f}, 1).segment, 1);
  EXPECT_NEAR(ap::pointAlong(path, 15).x, 5, 1e-4);
  EXPECT_NEAR(ap::pointAlong(path, 22).x, 12, 1e-4);  // carries on past the end
}

namespace {

// A bare car at the origin facing +z, the controls in Mobile mode with the on-screen wheel,
// a route, and the autopilot.
struct AutopilotScene : ::testing::Test {
  testsupport::World world;
  platform::Input* input = nullptr;
  SteeringWheel* wheel = nullptr;
  VehicleController2017* car = nullptr;
  InputSystem* sys = nullptr;
  AutopilotRoute* route = nullptr;

  void SetUp() override {
    input = &world.engine().provide(std::make_unique<platform::Input>());
    world.engine().provide(platform::PreferenceStore::inMemory());
  }
  void start(std::vector<Vec3> points, std::vector<bool> reverse, bool enabled,
             InputType type = InputType::Mobile) {
    if (enabled)
      world.engine().provide(std::make_unique<AutopilotSettings>(AutopilotSettings{true}));
    wheel = &world.create("Wheel").addComponent<SteeringWheel>();
    car = &world.create("Car").addComponent<VehicleController2017>();
    platform::SceneObject& controls = world.create("Controls");
    sys = &controls.addComponent<InputSystem>();
    sys->controllType = type;
    sys->steeringWheel = wheel;
    route = &world.create("Route").addComponent<AutopilotRoute>();
    route->points = std::move(points);
    route->reverse = std::move(reverse);
    world.create("Autopilot").addComponent<Autopilot>();
    for (int i = 0; i < 5; ++i) {
      input->beginFrame(1.0f / 60.0f);
      world.frames(1);
    }
  }
};

}  // namespace

TEST_F(AutopilotScene, DoesNothingUnlessTheRunAsksForIt) {
  start({{5, 0, 20}}, {}, /*enabled=*/false);
  EXPECT_EQ(sys->motorInput, 0.0f);
  EXPECT_FALSE(wheel->wheelBeingHeld);
  EXPECT_FALSE(sys->reversing);
}

TEST_F(AutopilotScene, WorksThePedalAndTheWheelTowardsTheRoute) {
  start({{5, 0, 20}}, {}, true);
  EXPECT_EQ(sys->motorInput, 1.0f);
  EXPECT_FALSE(sys->handBrake);
  EXPECT_TRUE(wheel->wheelBeingHeld);
  EXPECT_GT(wheel->wheelAngle, 0.0f);  // the target is to the right
  EXPECT_GT(car->steerInput, 0.0f);    // and the car got it through Move
}

TEST_F(AutopilotScene, BacksUpWithTheSelectorInReverse) {
  start({{0, 0, -10}}, {true}, true);
  EXPECT_TRUE(sys->reversing);
  EXPECT_EQ(sys->motorInput, -1.0f);
}

TEST_F(AutopilotScene, InKeyboardModeItHoldsTheAxes) {
  start({{-5, 0, 20}}, {}, true, InputType::Keyboard);
  EXPECT_EQ(input->getAxis("Vertical"), 1.0f);
  EXPECT_LT(input->getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(sys->motorInput, 1.0f);
}
