// The mode menu's turntable: the car the garage chose stands on it from the first frame, in
// the paint stored for it, and turns with it; the car selection takes the stage over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/GameSetup.h"
#include "garage/ColorLoader.h"
#include "menu/Mainmenu1.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"
#include "support/World.h"

namespace {

class ModeMenuStage : public ::testing::Test {
 protected:
  ModeMenuStage() {
    carpark::GameConfig config;
    carpark::setupSceneData(world_.engine(), config);
    store_ = &world_.engine().provide(platform::PreferenceStore::inMemory());
  }

  std::vector<platform::SceneObject*> cars() {
    std::vector<platform::SceneObject*> out;
    for (const auto& o : world_.scene().objects())
      if (o->compareTag("Player") && !o->destroyPending() && o->activeSelf())
        out.push_back(o.get());
    return out;
  }

  static float heading(const platform::SceneObject& car) {
    return car.transform().eulerAngles().y;
  }

  testsupport::World world_;
  platform::PreferenceStore* store_ = nullptr;
};

TEST_F(ModeMenuStage, TheChosenCarStandsPaintedOnTheTurningTableUntilTheCarSelectionOpens) {
  store_->setInt(carpark::keys::car(3), carpark::kYes);
  store_->setInt(carpark::keys::kCarId, 3);
  store_->setInt(carpark::keys::carColor(3), 2);
  ASSERT_TRUE(world_.engine().loadSceneNow("ModeMenu"));
  world_.frames(2);

  std::vector<platform::SceneObject*> shown = cars();
  ASSERT_EQ(shown.size(), 1u);
  platform::SceneObject& car = *shown[0];
  EXPECT_EQ(car.name(), "Car3");
  const platform::Vec3 at = car.transform().position();
  EXPECT_LT(std::hypot(at.x, at.z), 0.5f) << "on the turntable, not beside it";
  auto* paint = car.getComponent<carpark::ColorLoader>();
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->CarID, 2) << "in the garage's paint";

  const float before = heading(car);
  world_.seconds(1.0);
  const float turned = std::fmod(heading(car) - before + 720.0f, 360.0f);
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 30.0f);
  const platform::Vec3 later = car.transform().position();
  EXPECT_LT(std::hypot(later.x - at.x, later.z - at.z), 0.05f) << "it turns on the spot";

  // The car selection shows its own car in the same place: never two on the table.
  carpark::Mainmenu1::instance->carSelections();
  world_.frames(2);
  shown = cars();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->name(), "Car3");
}

}  // namespace
