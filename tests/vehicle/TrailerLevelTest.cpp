/*
 * Plays levels 6 and 9 through with the autopilot driving and checks how the attempt ends, once
 * with the hitch in place and once with it destroyed. SetUp provides the autopilot settings and
 * stores the level id before it loads the scene, and both tests then advance through run() and
 * read the shared manager. Together they show that parking scores with the trailer in tow and that
 * the attempt keeps running when the car parks alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VehicleFixture.h"
#include "level/ParkingManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputModule.h"
#include "state/Keys.h"
#include "vehicle/Autopilot.h"
#include "vehicle/Trailer.h"
#include "level/TrailerConnection.h"
#include "vehicle/TrailerStatus.h"

using namespace vehicletest;
using carpark::ParkingManager;

namespace {

// A trailer level of the gameplay scene driven by the autopilot.
class TrailerLevel : public VehicleTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    platform::InputModule::install(engine());
    engine().provide(
        std::make_unique<carpark::AutopilotSettings>(carpark::AutopilotSettings{true}));
    store().setInt(carpark::keys::kLevelId, GetParam());
    ASSERT_TRUE(engine().loadSceneNow("Day_Car"));
    frames(2);
    manager = ParkingManager::instance.get();
    ASSERT_NE(manager, nullptr);
    trailer = scene().findComponent<carpark::Trailer>();
    ASSERT_NE(trailer, nullptr);
  }
  /// Runs until the attempt ends or `seconds` pass.
  void run(double seconds) {
    // 170 seconds allow at most 10200 frames. The static instance is tested before manager is
    // used, because manager is a plain pointer and must not be followed once the ParkingManager is
    // gone.
    for (int f = 0; f < seconds * 60 && ParkingManager::instance && !manager->ended(); ++f)
      frames(1);
  }

  ParkingManager* manager = nullptr;
  carpark::Trailer* trailer = nullptr;
};

}  // namespace

TEST_P(TrailerLevel, PassesWithTheTrailerHitchedAndParkedBehindTheCar) {
  // The expected value is a filled optional, so an empty result fails here instead of passing as
  // not hitched.
  EXPECT_EQ(carpark::trailerHitched(scene()), std::optional<bool>(false));
  run(170);
  EXPECT_EQ(manager->outcome(), ParkingManager::Outcome::Scored);
  EXPECT_EQ(carpark::trailerHitched(scene()), std::optional<bool>(true));
  EXPECT_EQ(trailer->object().parent(), scene().findWithTag("Player"));
}

TEST_P(TrailerLevel, ACarThatLeavesItsTrailerBehindNeverCompletes) {
  // No hitch: the autopilot backs up to the trailer in vain and drives the course alone.
  auto* hitch = scene().findComponent<carpark::TrailerConnection>();
  ASSERT_NE(hitch, nullptr);
  scene().destroy(hitch->object());
  run(170);
  auto* pilot = scene().findComponent<carpark::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_TRUE(pilot->arrived()) << "the car stands where a towing car would be parked";
  EXPECT_EQ(manager->outcome(), ParkingManager::Outcome::Running);
  EXPECT_TRUE(manager->t0 && manager->t1 && manager->tFront && manager->tBack)
      << "the car itself is in place";
  EXPECT_FALSE(manager->t2 || manager->t3) << "the rear corners wait for the trailer";
  EXPECT_EQ(carpark::trailerHitched(scene()), std::optional<bool>(false));
}

INSTANTIATE_TEST_SUITE_P(Levels, TrailerLevel, ::testing::Values(6, 9),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
