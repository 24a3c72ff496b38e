// The car's own effects on the real car template: headlights lit only after dark, tyre
// smoke exactly while a wheel slides, and exhaust at idle that thins with speed.
#include <gtest/gtest.h>

#include <string>

#include "VehicleFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/CarEffects.h"
#include "vehicle/SkidMarks.h"
#include "vehicle/VehicleLoader.h"

using namespace vehicletest;
using carpark::ExhaustSmoke;
using carpark::HeadLamps;
using carpark::TyreSmoke;
using platform::SceneObject;
using platform::Vec3;

TEST(ExhaustRate, FullAtIdleFallingToNoneAtTheFadeSpeed) {
  struct Row {
    float mph, rate;
  };
  const Row rows[] = {{0, 14}, {5, 10.5f}, {10, 7}, {-10, 7}, {20, 0}, {60, 0}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(carpark::exhaustRate(r.mph, 14, 20), r.rate) << r.mph;
  EXPECT_EQ(carpark::exhaustRate(0, 14, 0), 0) << "no fade speed: no exhaust, not a division by 0";
}

namespace {

// A flat lot with Car0 spawned on it (its rotation frozen so a slide stays a slide) and,
// when `sun` > 0, a sun of that intensity.
class CarEffectsTest : public VehicleTest {
 protected:
  void load(float sun) {
    loadScene("EffectsLot" + std::to_string(sun), [sun](platform::Scene& s) {
      if (sun > 0) {
        auto& light = s.createObject("Sun").addComponent<platform::Light>();
        light.type = platform::LightType::Directional;
        light.intensity = sun;
      }
      SceneObject& ground = s.createObject("Ground");
      ground.setTag("Road");
      ground.transform().setPosition({0, -0.5f, 0});
      ground.transform().setLocalScale({400, 1, 400});
      ground.addComponent<platform::BoxCollider>();
      s.createObject("Start").addComponent<carpark::VehicleLoader>().Vehicle = {{"cars/Car0"}};
    });
    car = scene().find("Start")->getComponent<carpark::VehicleLoader>()->spawned();
    ASSERT_NE(car, nullptr);
    body = car->getComponent<platform::RigidBody>();
    body->freezeRotation = true;
    controller = car->getComponent<carpark::VehicleController2017>();
    frames(60);  // settle on the springs
  }
  /// Frames with the body held at `v` (sideways is +x).
  void drive(Vec3 v, int n) {
    for (int i = 0; i < n; ++i) {
      body->setVelocity(v);
      frames(1);
    }
  }
  int smokeAt(const char* wheel) {
    return car->transform().find(std::string("Skid") + wheel + "/Smoke")
        ->object()
        .getComponent<platform::ParticleSystem>()
        ->count();
  }
  platform::ParticleSystem& exhaust() {
    return *car->getComponentInChildren<ExhaustSmoke>()->smoke;
  }

  SceneObject* car = nullptr;
  platform::RigidBody* body = nullptr;
  carpark::VehicleController2017* controller = nullptr;
};

}  // namespace

TEST_F(CarEffectsTest, HeadlightsAreLitOnlyWhenTheSceneIsDark) {
  struct Row {
    float sun;
    bool lit;
  };
  for (const Row& r : {Row{1.1f, false}, Row{0.18f, true}, Row{0.0f, true}}) {
    load(r.sun);
    auto* lamps = car->getComponent<HeadLamps>();
    ASSERT_NE(lamps, nullptr);
    ASSERT_EQ(lamps->lamps.size(), 2u);
    EXPECT_EQ(lamps->lit, r.lit) << "sun " << r.sun;
    for (auto& lamp : lamps->lamps) {
      ASSERT_TRUE(lamp);
      EXPECT_EQ(lamp->type, platform::LightType::Spot);
      EXPECT_EQ(lamp->intensity > 0, r.lit) << "sun " << r.sun;
      EXPECT_GT(lamp->direction().z, 0.9f) << "aimed down the road ahead";
    }
  }
}

TEST_F(CarEffectsTest, TyresSmokeOnlyWhileTheySlide) {
  load(1.1f);
  drive({0, 0, 6}, 30);
  for (const char* w : {"FL", "FR", "RL", "RR"}) EXPECT_EQ(smokeAt(w), 0) << w << " rolling straight";

  drive({6, 0, 6}, 30);  // 45 degrees of slip
  ASSERT_TRUE(car->transform().find("SkidRL")->object().getComponent<carpark::SkidMarks>()->skiding);
  for (const char* w : {"FL", "FR", "RL", "RR"}) EXPECT_GT(smokeAt(w), 10) << w << " sliding";

  drive({0, 0, 6}, 10);  // gripping again: the smoke stops coming and what is left drifts off
  const int left = smokeAt("RL");
  drive({0, 0, 6}, 20);
  EXPECT_LE(smokeAt("RL"), left) << "no new smoke once the slide is over";
  drive({0, 0, 6}, 90);
  EXPECT_EQ(smokeAt("RL"), 0);
}

TEST_F(CarEffectsTest, ExhaustPuffsWhileTheEngineRunsAndThinsWithSpeed) {
  load(1.1f);
  controller->canControll = false;
  frames(90);
  EXPECT_EQ(exhaust().count(), 0) << "no exhaust from a car that is switched off";

  controller->canControll = true;
  frames(30);
  const float idle = exhaust().rate;
  EXPECT_GT(idle, 0);
  EXPECT_GT(exhaust().count(), 0) << "puffs at idle";
  drive({0, 0, 4.5f}, 30);  // about 10 mph
  EXPECT_LT(exhaust().rate, idle * 0.75f);
  drive({0, 0, 13}, 30);  // about 29 mph
  EXPECT_EQ(exhaust().rate, 0);
}
