#include "LevelFixture.h"
#include "level/Checkpoint.h"
#include "level/CheckpointManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "vehicle/FlashLight.h"

using namespace leveltest;
using carpark::CheckpointManager;
using carpark::FlashLight;
using platform::SceneObject;

namespace {

// Indicators on the car: left lamp at x = -1, right lamp at x = +1.
void addIndicators(platform::Scene& s, SceneObject& car) {
  auto& fl = car.addComponent<FlashLight>();
  for (float x : {-1.0f, 1.0f}) {
    SceneObject& lamp = s.createObject(x < 0 ? "IndicatorL" : "IndicatorR", &car);
    lamp.transform().setLocalPosition({x, 0.5f, 0});
    fl.flashLights.emplace_back(&lamp.addComponent<platform::Light>());
  }
}

// Three checkpoints ahead of the car: to the right, to the left, to the right.
void addRoute(platform::Scene& s, int count = 3) {
  SceneObject& root = s.createObject("Route");
  auto& cm = root.addComponent<CheckpointManager>();
  const float xs[3] = {6, -6, 6};
  for (int i = 0; i < count; ++i) {
    SceneObject& c = s.createObject("Checkpoint" + std::to_string(i), &root);
    c.transform().setPosition({xs[i], 0.5f, 10.0f + 10.0f * i});
    auto& box = c.addComponent<platform::BoxCollider>();
    box.size = {3, 2, 3};
    box.isTrigger = true;
    c.addComponent<carpark::Checkpoint>();
    cm.checkpoints.emplace_back(&c);
  }
}

}  // namespace

class CheckpointTest : public LevelTest {
 protected:
  LevelRig load(bool indicators = true, int count = 3) {
    LevelRig rig = loadLevel({.panels = false}, [indicators, count](platform::Scene& s) {
      if (indicators) addIndicators(s, *s.find("Car"));
      addRoute(s, count);
    });
    placeCar(rig, 0);
    frames(1);
    return rig;
  }
  CheckpointManager& route() { return *scene().find("Route")->getComponent<CheckpointManager>(); }
  FlashLight& lights() { return *scene().find("Car")->getComponent<FlashLight>(); }
  platform::Light& lamp(int i) { return *lights().flashLights[i]; }
  SceneObject* checkpoint(int i) {
    return scene().find("/Route/Checkpoint" + std::to_string(i), true);
  }
};

TEST_F(CheckpointTest, IndicatorsBlinkTowardTheShownCheckpoint) {
  load();
  EXPECT_TRUE(checkpoint(0)->activeSelf());
  EXPECT_FALSE(checkpoint(1)->activeSelf());
  EXPECT_TRUE(lights().isActive);
  EXPECT_EQ(lights().tTarget.get(), checkpoint(0));
  frames(1);
  // Target on the right: the right lamp starts dark, then lights after flashTime.
  EXPECT_TRUE(lights().fRight);
  EXPECT_EQ(lamp(1).intensity, 0.0f);
  EXPECT_EQ(lamp(0).intensity, 0.0f);
  seconds(0.5);
  EXPECT_EQ(lamp(1).intensity, 1.0f);
  seconds(0.47);
  EXPECT_EQ(lamp(1).intensity, 0.0f);

  // Next checkpoint is on the left: the right lamp goes dark at once, the left one blinks.
  seconds(0.5);  // right lamp lit again (0.94 s to 1.41 s dark, then lit)
  ASSERT_EQ(lamp(1).intensity, 1.0f);
  route().NextCheckpoint();
  frames(1);
  EXPECT_TRUE(lights().fLeft);
  EXPECT_FALSE(lights().fRight);
  EXPECT_EQ(lamp(1).intensity, 0.0f);
  EXPECT_EQ(lamp(0).intensity, 0.0f);
  seconds(0.5);
  EXPECT_EQ(lamp(0).intensity, 1.0f);
  EXPECT_EQ(lamp(1).intensity, 0.0f);
}

TEST_F(CheckpointTest, ATargetStraightAheadCancelsBothSides) {
  load();
  frames(2);
  ASSERT_TRUE(lights().isRoutineRunning("RightFlashing"));
  SceneObject& ahead = scene().createObject("Ahead");
  ahead.transform().setPosition({0, 0.5f, 20});
  lights().SetTarget(&ahead);
  log().clear();
  frames(1);
  EXPECT_TRUE(log().contains("Cancel"));
  EXPECT_FALSE(lights().isRoutineRunning("RightFlashing"));
  EXPECT_FALSE(lights().isRoutineRunning("LeftFlashing"));
  EXPECT_TRUE(lights().fRight);  // the flags stay
  // Standing there for a minute says it once, not once a frame.
  seconds(60);
  EXPECT_EQ(log().count("Cancel"), 1);
  EXPECT_LE(log().lines().size(), 3u);
}

TEST_F(CheckpointTest, DrivingIntoTheShownCheckpointAdvancesOnce) {
  LevelRig rig = load();
  // The car has three colliders (body and two markers) entering in the same step.
  placeCar(rig, 10);
  rig.car->transform().setPosition({6, 0.5f, 10});
  frames(3);
  EXPECT_EQ(route().currentCheckpoint, 1);
  EXPECT_FALSE(checkpoint(0)->activeSelf());
  EXPECT_TRUE(checkpoint(1)->activeSelf());
  EXPECT_EQ(lights().tTarget.get(), checkpoint(1));

  // The next ones in order; after the last nothing is shown and the target stays.
  rig.car->transform().setPosition({-6, 0.5f, 20});
  frames(3);
  rig.car->transform().setPosition({6, 0.5f, 30});
  frames(3);
  EXPECT_EQ(route().currentCheckpoint, 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(checkpoint(i)->activeSelf()) << i;
  EXPECT_EQ(lights().tTarget.get(), checkpoint(2));
}

TEST_F(CheckpointTest, ACheckpointThatIsNotCurrentDoesNotAdvance) {
  load();
  // Shown by hand out of turn: driving into it changes nothing.
  checkpoint(2)->setActive(true);
  scene().find("Car")->transform().setPosition({6, 0.5f, 30});
  frames(3);
  EXPECT_EQ(route().currentCheckpoint, 0);
  EXPECT_TRUE(checkpoint(0)->activeSelf());
}

TEST_F(CheckpointTest, GuardsAnEmptyRouteAndACarWithoutIndicators) {
  LevelRig rig = load(/*indicators=*/true, /*count=*/0);
  EXPECT_FALSE(lights().isActive);
  route().NextCheckpoint();
  EXPECT_EQ(route().currentCheckpoint, 0);

  log().clear();
  rig = load(/*indicators=*/false);
  EXPECT_TRUE(log().contains("has no indicators"));
  rig.car->transform().setPosition({6, 0.5f, 10});
  frames(3);
  EXPECT_EQ(route().currentCheckpoint, 1);  // the route still advances
}
