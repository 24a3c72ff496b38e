// The attempt watcher behind a run's report: it tells what the level itself did, so the
// report and the level can never disagree about a pass.
#include "LevelFixture.h"
#include "level/AutopilotAttempt.h"
#include "state/Keys.h"

using namespace leveltest;
using carpark::AutopilotAttempt;

TEST_F(LevelTest, TheAttemptReportsTheStarsAndCoinsTheLevelAwarded) {
  // A negative count is not a count a real run makes, but it once split the two rules
  // apart: the level read it as row 0, the report as no stars at all.
  struct Row {
    int collisions, stars, coins;
  };
  for (const Row& r :
       {Row{-1, 3, 40}, Row{0, 3, 40}, Row{1, 2, 30}, Row{2, 1, 20}, Row{3, 0, 10}}) {
    const int collisions = r.collisions;
    store().setInt(carpark::keys::kCoins, 0);
    LevelRig rig = loadLevel({.panels = false});
    rig.manager->CollisionScore0 = 40;
    rig.manager->CollisionScore1 = 30;
    rig.manager->CollisionScore2 = 20;
    rig.manager->CollisionScore3 = 10;
    rig.manager->CollisionCount = collisions;
    AutopilotAttempt attempt;
    attempt.observe();
    setParked(*rig.manager, true);
    seconds(4.1);
    attempt.observe();
    ASSERT_TRUE(attempt.ended()) << collisions;
    const AutopilotAttempt::Summary& a = attempt.summary();
    EXPECT_EQ(a.result, "passed") << collisions;
    EXPECT_EQ(a.stars, r.stars) << collisions;
    EXPECT_EQ(a.coinsAwarded, r.coins) << collisions;
    EXPECT_EQ(store().getInt(carpark::keys::kCoins), r.coins) << "what the level paid";
  }
}
