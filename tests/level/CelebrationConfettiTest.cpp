// The celebration's confetti in a real level (the game's own set-up, the autopilot at the
// wheel): nothing flies before the car is parked; as the sign fills, the cannons move to the
// car and each bursts once; the paper falls and is gone, and no second burst follows.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/GameSetup.h"
#include "level/Success.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"
#include "support/TempDir.h"
#include "vehicle/VehicleController2017.h"

namespace {

class CelebrationConfetti : public ::testing::Test {
 protected:
  CelebrationConfetti() {
    carpark::GameConfig config;
    config.dataDir = dir.path() / "data";
    config.headless = true;
    carpark::setupEngine(engine, config);
    carpark::enableAutopilot(engine, /*demo=*/false);
    engine.find<platform::PreferenceStore>()->setInt(carpark::keys::kLevelId, 0);
  }
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine.frame();
    return done();
  }
  int alive() const {
    int n = 0;
    for (const platform::ParticleSystem* p : cannons) n += p->count();
    return n;
  }

  testsupport::TempDir dir;
  platform::Engine engine;
  std::vector<platform::ParticleSystem*> cannons;
};

}  // namespace

TEST_F(CelebrationConfetti, BurstsOnceAtTheCarWhenTheSignHasFilled) {
  ASSERT_TRUE(engine.loadSceneNow("Day_Car"));
  platform::SceneObject* confetti = engine.activeScene().find("ConfettiCannons", true);
  ASSERT_NE(confetti, nullptr);
  cannons = confetti->getComponentsInChildren<platform::ParticleSystem>(true);
  ASSERT_EQ(cannons.size(), 4u);

  int burst = 0;
  for (const platform::ParticleSystem* p : cannons) burst += p->burst;
  ASSERT_TRUE(runUntil(
      [&] {
        const carpark::Success* s = carpark::Success::instance.get();
        if (s && s->isFilled()) return true;
        EXPECT_EQ(alive(), 0) << "no confetti before the car is parked";
        return false;
      },
      60));
  engine.frame();
  EXPECT_EQ(alive(), burst) << "each cannon bursts as the celebration shows";
  const auto* car = carpark::VehicleController2017::instance.get();
  ASSERT_NE(car, nullptr);
  EXPECT_LT(platform::Vec3::distance(confetti->transform().position(), car->transform().position()),
            0.01f)
      << "the cannons fire around the car";

  engine.runSeconds(2.0);
  EXPECT_EQ(alive(), burst) << "the paper is still in the air, and no more came";
  engine.runSeconds(3.0);
  EXPECT_EQ(alive(), 0) << "all of it has fallen and gone";
}
