/*
 * Puts the car in, partly in or away from the bay, or drives it into a parked one, then reads the
 * manager's flags, outcome and hit count. Contacts are noticed only as frames are stepped, so each
 * placing is followed by some before a check. Being fully parked does not score at once: the
 * outcome comes after a wait of about four seconds.
 */
#include "LevelFixture.h"
#include "level/CollisionItem.h"
#include "level/CollisionItemCar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "state/Keys.h"

using namespace leveltest;
using carpark::ParkingManager;
using platform::SceneObject;

// The bay's six volumes with real triggers: the car placed by hand.

TEST_F(LevelTest, ACarStandingInTheBayIsScored) {
  LevelRig rig = loadLevel({.panels = false});
  placeCar(rig, 0);
  frames(3);
  EXPECT_TRUE(rig.manager->fullyParked());
  EXPECT_TRUE(rig.manager->isFinish);
  seconds(4.1);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
}

TEST_F(LevelTest, ACarFacingTheWrongWayNeverCompletes) {
  LevelRig rig = loadLevel({.panels = false});
  placeCar(rig, 0, /*reversed=*/true);
  // Longer than the wait after which a proper parking is scored, so a late score would show up
  // here.
  seconds(6);
  // The corners are filled whichever way the car faces. Only the front and back markers tell the
  // direction, and they alone keep the level running.
  EXPECT_TRUE(rig.manager->t0 && rig.manager->t1 && rig.manager->t2 && rig.manager->t3);
  EXPECT_FALSE(rig.manager->tFront);
  EXPECT_FALSE(rig.manager->tBack);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Running);
}

TEST_F(LevelTest, LeavingTheBayClearsTheFlags) {
  LevelRig rig = loadLevel({.panels = false});
  placeCar(rig, 0);
  frames(3);
  ASSERT_TRUE(rig.manager->fullyParked());
  placeCar(rig, 1.2f);  // half out of the bay: the back corners and the back marker are out
  frames(3);
  EXPECT_FALSE(rig.manager->t2);
  EXPECT_FALSE(rig.manager->t3);
  EXPECT_FALSE(rig.manager->tBack);
  // This flag has to fall with the others, or a car that merely passed through would still look
  // finished.
  EXPECT_FALSE(rig.manager->isFinish);
  placeCar(rig, 30);
  frames(3);
  EXPECT_FALSE(rig.manager->t0 || rig.manager->t1 || rig.manager->tFront);
}

TEST_F(LevelTest, AParkedCarsAlarmBlinksAndSoundsOnAHit) {
  LevelRig rig = loadLevel({.panels = false}, [](platform::Scene& s) {
    SceneObject& parked = s.createObject("Parked");
    // The box is 4 long and centred at 10, so its near face stands at 8.
    parked.transform().setPosition({0, 0.5f, 10});
    parked.addComponent<platform::BoxCollider>().size = {1.8f, 1.0f, 4.0f};
    auto& source = parked.addComponent<platform::AudioSource>();
    // If it played from the start, the isPlaying() check below would pass without a hit.
    source.playOnAwake = false;
    source.loop = true;
    source.clip = s.engine().find<platform::Assets>()->get<platform::AudioClip>("Crash");
    auto& item = parked.addComponent<carpark::CollisionItemCar>();
    item.AlarmDelay = 0.5f;
    auto& lamp = s.createObject("Hazard", &parked).addComponent<platform::Light>();
    lamp.setEnabled(false);
    item.AlarmLights.emplace_back(&lamp);
  });
  auto* lamp = scene().find("/Parked/Hazard")->getComponent<platform::Light>();
  auto* alarm = scene().find("Parked")->getComponent<platform::AudioSource>();
  // Drive the car into the parked one.
  placeCar(rig, 4);
  rig.body->setVelocity({0, 0, 6});
  seconds(0.5);
  // Half a second spans many frames, yet the one crash must count once.
  EXPECT_EQ(rig.manager->CollisionCount, 1);
  EXPECT_TRUE(alarm->isPlaying());
  EXPECT_EQ(carpark::ParkingManager::instance->CollisionCount, 1);
  // On for AlarmDelay, off for AlarmDelay, from the hit on.
  bool seen[2] = {false, false};
  // At 60 frames a second this is 1.5 seconds, three times AlarmDelay, so both lamp states must
  // turn up whichever one the loop starts in.
  for (int i = 0; i < 90; ++i) {
    frames(1);
    seen[lamp->enabled() ? 1 : 0] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}
