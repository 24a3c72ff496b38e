/*
 * Checks the rules by which ParkingManager ends a level: a pass when the car is parked as the 4 s
 * check wakes, a failure when the time runs out or on the fourth collision, and nothing more after
 * either. The tests prepare the store, load a level, feed it parking states and contacts, advance
 * the simulated clock, and compare the outcome with the saved coins, stars, times and counters.
 * The store outlives a reloaded level, so tests that load several levels reset the keys they
 * depend on.
 */
#include "LevelFixture.h"
#include "level/CollisionItem.h"
#include "level/LevelLoader.h"
#include "level/TimeDown.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Contact.h"
#include "state/Keys.h"

using namespace leveltest;
using carpark::ParkingManager;
namespace keys = carpark::keys;

namespace {

// A contact of the player car with `obstacle`, as the physics world reports it.
void hit(carpark::CollisionItem& obstacle, platform::SceneObject& car) {
  platform::Contact c;
  // Only the other object is filled in, which is all these tests need for an obstacle to tell the
  // player car from anything else.
  c.otherObject = &car;
  obstacle.onContact(c);
}

// The scene is built inside the callback given to loadLevel, so most tests fetch the cone again by
// its name afterwards.
carpark::CollisionItem& addCone(platform::Scene& s, const std::string& name) {
  return s.createObject(name).addComponent<carpark::CollisionItem>();
}

}  // namespace

// Each collision costs one coin and one star: 0 collisions give 3 of both, 2 give 1, and 3 give
// nothing, although the level still counts as passed. Experience grows by the same number as the
// coins.
TEST_F(LevelTest, AwardRowsByCollisions) {
  struct Row {
    int collisions, coins, star;
  };
  for (const Row& r : {Row{0, 3, 3}, Row{1, 2, 2}, Row{2, 1, 1}, Row{3, 0, 0}}) {
    // Every row starts from the same save; otherwise the second row would begin with 103 coins
    // instead of 100.
    store().setInt(keys::kLevelId, 2);
    store().setInt(keys::kCoins, 100);
    store().setInt(keys::kLevelXp, 1);
    // Three stars are stored beforehand so that a worse pass shows up as a drop, for example to 2
    // after one collision.
    store().setInt(keys::star(2), 3);
    store().setInt(keys::kTotalPassed, 0);
    LevelRig rig = loadLevel({.panels = false});
    // Set directly rather than through contacts, so no obstacle is needed and the row tests the
    // award alone.
    rig.manager->CollisionCount = r.collisions;
    setParked(*rig.manager, true);
    seconds(4.1);
    ASSERT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored) << r.collisions;
    EXPECT_EQ(store().getInt(keys::kCoins), 100 + r.coins) << r.collisions;
    EXPECT_EQ(store().getInt(keys::kLevelXp), 1 + r.coins) << r.collisions;
    // Rows 0..2 overwrite the stars, even downwards; a 3-collision pass leaves them.
    EXPECT_EQ(store().getInt(keys::star(2)), r.star == 0 ? 3 : r.star) << r.collisions;
    EXPECT_EQ(rig.scoreText->text, "Awarded Coins : " + std::to_string(r.coins));
    EXPECT_EQ(rig.star3->activeSelf(), r.star == 3);
    EXPECT_EQ(rig.star2->activeSelf(), r.star == 2);
    EXPECT_EQ(rig.star1->activeSelf(), r.star == 1);
    // A pass without stars plays the lost sound even though its outcome is Scored.
    EXPECT_EQ(rig.manager->As->oneShotCount() > 0, r.star == 0) << "lost sound";
    EXPECT_EQ(store().getInt(keys::kTotalPassed), 1);
    // The car is frozen after the pass: its body no longer reacts to forces and its controls are
    // off.
    EXPECT_TRUE(rig.body->isKinematic);
    EXPECT_FALSE(rig.controller->activeSelf());
    EXPECT_TRUE(rig.manager->FinisheD && rig.manager->Score);
  }
}

// Brackets the 4 s wait between 3.9 s and 4.1 s, then keeps the car parked to catch a repeated
// award.
TEST_F(LevelTest, ScoresFourSecondsAfterParkingAndOnlyOnce) {
  LevelRig rig = loadLevel({.panels = false});
  setParked(*rig.manager, true);
  seconds(3.9);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Running);
  EXPECT_TRUE(rig.manager->isFinish);
  seconds(0.2);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
  // Another check begun at the pass would have woken by now and left 2 passes and 6 coins.
  seconds(5);
  EXPECT_EQ(store().getInt(keys::kTotalPassed), 1);
  EXPECT_EQ(store().getInt(keys::kCoins), 3);
}

TEST_F(LevelTest, ParkedOutAndBackInBeforeTheCheckScoresOnce) {
  LevelRig rig = loadLevel({.panels = false});
  setParked(*rig.manager, true);
  seconds(2);
  setParked(*rig.manager, false);
  seconds(1);
  EXPECT_FALSE(rig.manager->isFinish);
  setParked(*rig.manager, true);
  seconds(1.05);  // the first check (started at 0 s) wakes with the car parked again
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
  // The second parking began at 3 s, so a check of its own would wake at 7 s. This wait runs to
  // about 8 s and shows that it adds no second pass.
  seconds(4);
  EXPECT_EQ(store().getInt(keys::kTotalPassed), 1);
}

// A check that wakes to an empty bay is spent, and parking again starts a new full wait, as the
// 3.9 s and 4.1 s looks after the return show.
TEST_F(LevelTest, OutOfTheBayWhenTheCheckWakesScoresLater) {
  LevelRig rig = loadLevel({.panels = false});
  setParked(*rig.manager, true);
  seconds(1);
  setParked(*rig.manager, false);
  seconds(4.5);  // every check started while parked wakes meanwhile and finds the bay empty
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Running);
  setParked(*rig.manager, true);
  seconds(3.9);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Running);
  seconds(0.2);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
}

TEST_F(LevelTest, BestTimeAndUnlockFromTheCountdown) {
  // Level 4 with LevelNum 5 is the newest open level, so passing it unlocks one more and LevelNum
  // becomes 6.
  store().setInt(keys::kLevelId, 4);
  store().setInt(keys::kLevelNum, 5);
  // The stored best is 1:20.5. Times are time left, so a larger one is better.
  store().setFloat(keys::minutes(4), 1);
  store().setFloat(keys::seconds(4), 20.5f);
  LevelRig rig = loadLevel({.timeLimit = true, .minutes = 1, .seconds = 40, .panels = false});
  setParked(*rig.manager, true);
  seconds(4.1);
  ASSERT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
  // Two frames and 4 s after the start about 35.97 s of the minute are left: the seconds
  // improve, the minutes stay.
  EXPECT_EQ(store().getFloat(keys::minutes(4)), 1);
  EXPECT_NEAR(store().getFloat(keys::seconds(4)), 35.97f, 0.02f);
  // The label drops the fraction: 35.97 s is shown as 35, not rounded to 36.
  EXPECT_EQ(rig.bestTime->text, "Best Time : 01:35");
  EXPECT_EQ(rig.currentTime->text, "CurrentTime : 01:35");
  EXPECT_EQ(store().getInt(keys::kLevelNum), 6);
  EXPECT_EQ(store().getInt(keys::kPassedLevels), 1);

  // An earlier level passed again unlocks nothing.
  store().setInt(keys::kLevelId, 2);
  // Level 2 lies well below LevelNum 6, so neither the unlock nor the count of passed levels may
  // move.
  rig = loadLevel({.panels = false});
  setParked(*rig.manager, true);
  seconds(4.1);
  EXPECT_EQ(store().getInt(keys::kLevelNum), 6);
  EXPECT_EQ(store().getInt(keys::kPassedLevels), 1);
  // Without a time limit the pass records the starting time (1:59).
  EXPECT_EQ(store().getFloat(keys::minutes(2)), 1);
  EXPECT_EQ(store().getFloat(keys::seconds(2)), 59);
}

TEST_F(LevelTest, EachLotFilesItsResultsUnderItsOwnKeys) {
  // The night lot's loader puts "Night" before every result key; the day lot's records (a
  // 1-star pass in 5 s left, one level unlocked) must survive a better night pass, and the
  // other way round. Coins and experience are the player's, shared by both lots.
  for (const std::string prefix : {"Night", ""}) {
    // The lot that must stay untouched while the one named by prefix is played.
    const std::string other = prefix.empty() ? "Night" : "";
    // An empty store lets the checks below ask whether a key of the other lot was created at all,
    // not just whether it is zero.
    store().deleteAll();
    // Both lots begin with the same records, so a result filed under the wrong prefix shows up as
    // a change in the other lot.
    for (const std::string& p : {prefix, other}) {
      store().setInt(p + keys::star(0), 1);
      store().setFloat(p + keys::minutes(0), 0);
      store().setFloat(p + keys::seconds(0), 5);
      store().setInt(p + std::string(keys::kLevelNum), 1);
    }
    store().setInt(keys::kLevelXp, 1);
    LevelRig rig = loadLevel({.panels = false}, [&](platform::Scene& s) {
      s.createObject("LevelLoader").addComponent<carpark::LevelLoader>().keyPrefix = prefix;
    });
    setParked(*rig.manager, true);
    seconds(4.1);
    ASSERT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored) << prefix;
    EXPECT_EQ(store().getInt(prefix + keys::star(0)), 3) << prefix;
    // Without a time limit the pass leaves the full 1:59, which beats the stored 0:05.
    EXPECT_EQ(store().getFloat(prefix + keys::minutes(0)), 1) << prefix;
    EXPECT_EQ(store().getInt(prefix + "LevelNum"), 2) << prefix;
    EXPECT_EQ(store().getInt(prefix + "TotalPassed"), 1) << prefix;
    EXPECT_EQ(store().getInt(prefix + "PassedLevels"), 1) << prefix;
    EXPECT_EQ(rig.bestTime->text, "Best Time : 01:59") << prefix;
    // The other lot's records are as they were.
    EXPECT_EQ(store().getInt(other + keys::star(0)), 1) << prefix;
    EXPECT_EQ(store().getFloat(other + keys::seconds(0)), 5) << prefix;
    EXPECT_EQ(store().getInt(other + "LevelNum"), 1) << prefix;
    EXPECT_FALSE(store().hasKey(other + "TotalPassed")) << prefix;
    EXPECT_EQ(store().getInt(keys::kCoins), 3) << prefix;
    EXPECT_EQ(store().getInt(keys::kLevelXp), 4) << prefix;

    // A failure and a collision count on the same lot only.
    store().setInt(keys::kLevelId, 0);
    // One second is short enough for the level to fail by time, after the single contact has been
    // counted.
    rig = loadLevel({.timeLimit = true, .minutes = 0, .seconds = 1, .panels = false},
                    [&](platform::Scene& s) {
                      s.createObject("LevelLoader").addComponent<carpark::LevelLoader>().keyPrefix =
                          prefix;
                      s.createObject("Cone").addComponent<carpark::CollisionItem>();
                    });
    carpark::CollisionItem* cone = scene().find("Cone")->getComponent<carpark::CollisionItem>();
    // The contact has to come before the time runs out, because collisions after the end of a
    // level are not counted.
    hit(*cone, *rig.car);
    seconds(2);
    EXPECT_EQ(store().getInt(prefix + "TotalFailed"), 1) << prefix;
    EXPECT_EQ(store().getInt(prefix + "TotalCollisions"), 1) << prefix;
    EXPECT_FALSE(store().hasKey(other + "TotalFailed")) << prefix;
    EXPECT_FALSE(store().hasKey(other + "TotalCollisions")) << prefix;
  }
}

// Balances stop at the largest int instead of wrapping round. Coins and passes are already there,
// while the experience is one below it and would overflow with the 3 points of a clean pass.
TEST_F(LevelTest, PassesAndRewardsStopAtTheBalanceLimit) {
  store().setInt(keys::kCoins, 2147483647);
  store().setInt(keys::kLevelXp, 2147483646);
  store().setInt(keys::kTotalPassed, 2147483647);
  LevelRig rig = loadLevel({.panels = false});
  setParked(*rig.manager, true);
  seconds(4.1);
  ASSERT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
  EXPECT_EQ(store().getInt(keys::kCoins), 2147483647);
  EXPECT_EQ(store().getInt(keys::kLevelXp), 2147483647);
  EXPECT_EQ(store().getInt(keys::kTotalPassed), 2147483647);
}

TEST_F(LevelTest, AFallbackSaveWithoutLevelNumStillUnlocks) {
  LevelRig rig = loadLevel({.panels = false});  // "LevelNum" absent: reads 0
  setParked(*rig.manager, true);
  seconds(4.1);
  // LevelNum goes from 0 straight to 2, the same value a save holding 1 reaches after the first
  // level; simply adding one would give 1.
  EXPECT_EQ(store().getInt(keys::kLevelNum), 2);
}

TEST_F(LevelTest, TimeRunningOutWhileParkedFailsOnceAndNeverScores) {
  // The limit of 2 s ends the level before the parking check can wake at 4 s.
  LevelRig rig = loadLevel({.timeLimit = true, .minutes = 0, .seconds = 2});
  setParked(*rig.manager, true);
  // Steps frame by frame to stop right at the failure, while the lost sound is still playing. The
  // cap of 600 frames, about 10 s, keeps the loop finite if the level never ends.
  for (int i = 0; i < 600 && !rig.manager->ended(); ++i) frames(1);
  EXPECT_TRUE(rig.manager->As->isPlaying());  // the lost sound
  // Carries the clock past 4 s, when the check started by parking would have scored.
  seconds(4);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Failed);
  EXPECT_EQ(store().getInt(keys::kTotalFailed), 1);
  EXPECT_EQ(store().getInt(keys::kTotalPassed), 0);
  EXPECT_EQ(store().getInt(keys::kCoins), 0);
  EXPECT_FALSE(rig.manager->isFinish);
  EXPECT_TRUE(rig.failedMenu->activeSelf());
  EXPECT_FALSE(rig.controller->activeSelf());
  EXPECT_EQ(rig.clock->text, "00:00");
  EXPECT_TRUE(rig.body->isKinematic);
  // This is the countdown's own field, not the fixture function of the same name that advances the
  // clock.
  EXPECT_GE(rig.manager->seconds, 0.0f);
  EXPECT_EQ(adCalls("offer"), 1);
  EXPECT_EQ(adCalls("rect banner"), 1);
  // A second call (the stand-alone label, say) changes nothing.
  rig.manager->TimeFailed();
  // Also covers the time a complete panel would take to appear after a pass.
  seconds(10);
  EXPECT_EQ(store().getInt(keys::kTotalFailed), 1);
  EXPECT_FALSE(rig.completePanel->activeSelf());
}

TEST_F(LevelTest, TheCountdownNeverShowsNegativeSeconds) {
  // The odd half second makes the countdown borrow from the minute 0.5 s after the start, the
  // moment at which the seconds could drop below zero.
  LevelRig rig = loadLevel({.timeLimit = true, .minutes = 1, .seconds = 0.5f, .panels = false});
  for (int i = 0; i < 180 && !rig.manager->ended(); ++i) {
    frames(1);
    EXPECT_GE(rig.manager->seconds, 0.0f);
    EXPECT_EQ(rig.clock->text.find('-'), std::string::npos) << rig.clock->text;
  }
  EXPECT_EQ(rig.clock->text, "00:57");  // 3 s of 60.5 s gone: 57.5 s left
}

// Three collisions are tolerated and the fourth ends the level at once. The parking check, the
// time limit, the separate countdown label and further contacts must then add nothing to the first
// failure.
TEST_F(LevelTest, TheFourthCollisionFailsOnceAndRemovesTheController) {
  LevelRig rig = loadLevel({.timeLimit = true, .minutes = 0, .seconds = 5, .countdownLabel = true},
                           [](platform::Scene& s) {
                             for (int i = 0; i < 6; ++i) addCone(s, "Cone" + std::to_string(i));
                           });
  std::vector<carpark::CollisionItem*> cones;
  for (int i = 0; i < 6; ++i)
    cones.push_back(
        scene().find("Cone" + std::to_string(i))->getComponent<carpark::CollisionItem>());
  // Different cones are used because one cone counts only once in three seconds, and these hits
  // all fall in the same frame.
  for (int i = 0; i < 3; ++i) hit(*cones[i], *rig.car);
  EXPECT_EQ(rig.manager->CollisionCount, 3);
  EXPECT_EQ(rig.countText->text, "3");
  EXPECT_FALSE(rig.failedMenu->activeSelf());
  EXPECT_EQ(adCalls("rect banner"), 0);

  setParked(*rig.manager, true);  // parked, with a check waiting
  hit(*cones[3], *rig.car);
  EXPECT_TRUE(rig.failedMenu->activeSelf());
  EXPECT_FALSE(rig.controller->activeSelf());
  EXPECT_TRUE(rig.body->isKinematic);
  // No frame has run since the contact, so the failure is recorded within the contact call itself.
  EXPECT_EQ(store().getInt(keys::kTotalFailed), 1);
  EXPECT_EQ(store().getInt(keys::kTotalCollisions), 4);
  EXPECT_EQ(adCalls("offer"), 1);
  EXPECT_EQ(adCalls("rect banner"), 1);
  EXPECT_FALSE(rig.manager->isFinish);

  // More contacts in the same frame and later, and both countdowns running out.
  hit(*cones[4], *rig.car);
  // The manager component is removed during this frame. From here on the test must not use
  // rig.manager and goes through the scene and the store instead.
  frames(1);
  EXPECT_EQ(ParkingManager::instance.get(), nullptr);
  EXPECT_EQ(scene().find("Manager")->getComponent<ParkingManager>(), nullptr);
  // A contact must also be harmless when no manager is left to count it.
  hit(*cones[5], *rig.car);
  // Longer than the 5 s countdowns and the 4 s parking check, so each has had its chance to act.
  seconds(8);
  EXPECT_EQ(store().getInt(keys::kTotalFailed), 1);
  EXPECT_EQ(store().getInt(keys::kTotalCollisions), 4);
  EXPECT_EQ(store().getInt(keys::kTotalPassed), 0);
  EXPECT_EQ(adCalls("rect banner"), 1);
  // The countdown label sits on the same object but outlives the manager, so it has to be stopped
  // rather than removed.
  EXPECT_TRUE(scene().find("Manager")->getComponent<carpark::TimeDown>()->stopped());
  EXPECT_FALSE(rig.completePanel->activeSelf());
}

TEST_F(LevelTest, OneCountPerObstacleEveryThreeSeconds) {
  LevelRig rig = loadLevel({.panels = false}, [](platform::Scene& s) {
    addCone(s, "ConeA");
    addCone(s, "ConeB");
    platform::SceneObject& other = s.createObject("OtherCar");
    other.setTag("Trailer");
  });
  auto* a = scene().find("ConeA")->getComponent<carpark::CollisionItem>();
  auto* b = scene().find("ConeB")->getComponent<carpark::CollisionItem>();
  hit(*a, *rig.car);
  hit(*a, *rig.car);  // still within the pause
  hit(*b, *rig.car);  // another obstacle counts at once
  EXPECT_EQ(rig.manager->CollisionCount, 2);
  EXPECT_TRUE(rig.manager->AlarmSound->isPlaying());
  seconds(2.9);
  // Ignored, and it does not start the pause afresh: the next hit, 3.1 s after the first one,
  // counts.
  hit(*a, *rig.car);
  EXPECT_EQ(rig.manager->CollisionCount, 2);
  seconds(0.2);
  hit(*a, *rig.car);
  EXPECT_EQ(rig.manager->CollisionCount, 3);
  EXPECT_EQ(store().getInt(keys::kTotalCollisions), 3);
  // Anything but the player car counts nothing.
  seconds(3.1);
  // The pause of cone A is over, so only the identity of the other object can be the reason that
  // nothing is counted.
  hit(*a, *scene().find("OtherCar"));
  EXPECT_EQ(rig.manager->CollisionCount, 3);
}

TEST_F(LevelTest, CollisionsAfterThePassCountNothing) {
  LevelRig rig = loadLevel({.panels = false}, [](platform::Scene& s) { addCone(s, "Cone"); });
  setParked(*rig.manager, true);
  seconds(4.1);
  ASSERT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
  auto* cone = scene().find("Cone")->getComponent<carpark::CollisionItem>();
  // Five hits, each clear of the three-second pause, would be enough to fail the level if a
  // finished one still counted them.
  for (int i = 0; i < 5; ++i) {
    hit(*cone, *rig.car);
    seconds(3.1);
  }
  EXPECT_EQ(rig.manager->CollisionCount, 0);
  EXPECT_EQ(store().getInt(keys::kTotalFailed), 0);
  EXPECT_FALSE(rig.failedMenu->activeSelf());
}
