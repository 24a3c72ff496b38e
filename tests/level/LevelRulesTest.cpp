#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "level/LevelRules.h"

using namespace carpark;

TEST(AwardTest, RowsByCollisionCount) {
  const int scores[4] = {3, 2, 1, 0};
  struct Row {
    int collisions, coins, stars;
  };
  const Row rows[] = {{0, 3, 3},
                      {1, 2, 2},
                      {2, 1, 1},
                      {3, 0, 0},
                      // Out of the table: a negative count is row 0, above 3 is row 3.
                      {-1, 3, 3},
                      {7, 0, 0}};
  for (const Row& r : rows) {
    const Award a = awardFor(r.collisions, scores);
    EXPECT_EQ(a.coins, r.coins) << r.collisions;
    EXPECT_EQ(a.stars, r.stars) << r.collisions;
  }
  const int custom[4] = {10, 7, 4, 1};
  EXPECT_EQ(awardFor(3, custom).coins, 1);
  EXPECT_EQ(awardFor(1, custom).coins, 7);
}

TEST(BestTimeTest, LargestTimeLeftMinutesFirst) {
  struct Case {
    LevelTime stored, pass;
    bool seconds, minutes;
  };
  const Case cases[] = {
      {{1, 20.5f}, {1, 30.2f}, true, false},   // same minute, more seconds
      {{1, 20.5f}, {2, 5}, true, true},        // more minutes
      {{1, 20.5f}, {0, 50}, false, false},     // less
      {{1, 20.5f}, {1, 10}, false, false},     // same minute, fewer seconds
      {{1, 20.5f}, {1, 20.5f}, false, false},  // equal
      {{0, 0}, {0, 12}, true, false},          // never passed, under a minute left
      {{0, 0}, {3, 0}, true, true},            // never passed
  };
  for (const Case& c : cases) {
    const BestTimeWrite w = bestTimeWrite(c.stored, c.pass);
    EXPECT_EQ(w.seconds, c.seconds) << c.pass.minutes << ":" << c.pass.seconds;
    EXPECT_EQ(w.minutes, c.minutes) << c.pass.minutes << ":" << c.pass.seconds;
  }
  const LevelTime t = nonNegative({-1, -0.01f});
  EXPECT_EQ(t.minutes, 0);
  EXPECT_EQ(t.seconds, 0);
  EXPECT_EQ(nonNegative({0, NAN}).seconds, 0);
}

TEST(UnlockTest, PassingTheHighestUnlockedLevelUnlocksTheNext) {
  struct Case {
    int levelId, levelNum, after;
    bool unlocked;
  };
  const Case cases[] = {
      {4, 5, 6, true},    {2, 5, 5, false}, {0, 1, 2, true},
      {10, 11, 12, true}, {0, 0, 2, true},  // a save without the first-run values still unlocks
      {0, -4, 2, true},   {3, 0, 1, false},
  };
  for (const Case& c : cases) {
    const Unlock u = unlockAfterPass(c.levelId, c.levelNum);
    EXPECT_EQ(u.levelNum, c.after) << c.levelId << "/" << c.levelNum;
    EXPECT_EQ(u.unlockedNew, c.unlocked) << c.levelId << "/" << c.levelNum;
  }
  EXPECT_EQ(unlockedCount(0), 1);
  EXPECT_EQ(unlockedCount(7), 7);
}

TEST(ClampLevelTest, IntoTheLayouts) {
  const int cases[][3] = {{0, 11, 0},  {10, 11, 10}, {11, 11, 10}, {99, 11, 10},
                          {-3, 11, 0}, {5, 0, 0},    {2, 1, 0}};
  for (auto& c : cases) EXPECT_EQ(clampLevel(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST(CountdownTest, TheLastMinuteRunsOutWithoutNegativeSeconds) {
  // 1 min 0.01 s with 0.02 s frames: 01:00, then the borrowed minute shows 00:59 at once.
  CountdownStep s = countdownStep(1, 0.01f, 0.02f);
  EXPECT_TRUE(s.refresh);
  EXPECT_FALSE(s.expired);
  EXPECT_EQ(s.minutes, 0);
  EXPECT_NEAR(s.seconds, 59.99f, 1e-4);
  EXPECT_EQ(formatClock(s.minutes, s.seconds), "00:59");
  s = countdownStep(1, 0.5f, 0.02f);
  EXPECT_EQ(formatClock(s.minutes, s.seconds), "01:00");

  // The end: seconds hit 0 in the last minute.
  s = countdownStep(0, 0.01f, 0.02f);
  EXPECT_TRUE(s.expired);
  EXPECT_EQ(s.seconds, 0.0f);
  // Already at zero with no minute left: both stay 0 and it reads expired.
  s = countdownStep(0, 0, 0.02f);
  EXPECT_TRUE(s.expired);
  EXPECT_EQ(s.minutes, 0);
  EXPECT_EQ(s.seconds, 0);
  // A paused frame changes nothing, not even at a minute's edge.
  s = countdownStep(2, 30, 0);
  EXPECT_EQ(s.seconds, 30);
  EXPECT_FALSE(s.expired);
  s = countdownStep(1, 0, 0);
  EXPECT_EQ(s.minutes, 1);
  EXPECT_EQ(s.seconds, 0);
  EXPECT_FALSE(s.expired);
}

TEST(CountdownTest, CountsRealGameSecondsAcrossEveryMinute) {
  // A level of 1 min 59 s run in headless frames: what the label shows and the time left
  // (the run report's figure) after so many seconds of game time.
  struct Case {
    double elapsed;
    const char* shown;
  };
  const Case cases[] = {{0.5, "01:58"},  {58.5, "01:00"}, {59.5, "00:59"}, {60.5, "00:58"},
                        {89.5, "00:29"}, {118.5, "00:00"}};
  float minutes = 1, seconds = 59;
  int frame = 0;
  for (const Case& c : cases) {
    while (frame < static_cast<int>(c.elapsed * 60)) {
      const CountdownStep s = countdownStep(minutes, seconds, 1.0f / 60);
      ASSERT_FALSE(s.expired) << "expired early, at frame " << frame;
      minutes = s.minutes;
      seconds = s.seconds;
      ++frame;
    }
    EXPECT_EQ(formatClock(minutes, seconds), c.shown) << c.elapsed << " s in";
    EXPECT_NEAR(minutes * 60 + seconds, 119 - c.elapsed, 0.05) << c.elapsed << " s in";
  }
  // The whole length: 119 s, give or take the rounding of the frame sum.
  int more = 0;
  for (CountdownStep s{minutes, seconds}; !s.expired; ++more)
    s = countdownStep(s.minutes, s.seconds, 1.0f / 60);
  EXPECT_NEAR(frame + more, 119 * 60, 2);
}

TEST(TimeTextTest, DamagedStoredTimesShowAClock) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float minutes, seconds;
    const char* best;
    const char* shortClock;
  };
  const Case cases[] = {{1, inf, "01:59", "1:59"},       {1e30f, 1e30f, "99:59", "99:59"},
                        {nan, -inf, "00:00", "0:0"},     {-inf, inf, "00:59", "0:59"},
                        {100, 60, "99:59", "99:59"},     {2, 59.999f, "02:59", "2:59"}};
  for (const Case& c : cases) {
    EXPECT_EQ(bestTimeLine({c.minutes, c.seconds}), std::string("Best Time : ") + c.best)
        << c.minutes << " " << c.seconds;
    EXPECT_EQ(formatShortClock(c.minutes, c.seconds), c.shortClock) << c.minutes << " " << c.seconds;
  }
}

TEST(TimeTextTest, Formats) {
  EXPECT_EQ(formatClock(2, 45.9f), "02:45");
  EXPECT_EQ(formatClock(0, 7.2f), "00:07");
  EXPECT_EQ(formatClock(12, 30), "12:30");
  EXPECT_EQ(formatClock(0, -0.5f), "00:00");
  EXPECT_EQ(formatClock(1.5f, 3), "01.5:03");
  EXPECT_EQ(formatShortClock(2, 5.7f), "2:5");
  EXPECT_EQ(formatShortClock(0, -1), "0:0");
  EXPECT_EQ(bestTimeLine({1, 23.6f}), "Best Time : 01:23");
  EXPECT_EQ(bestTimeLine({0, 0}), "Best Time : 00:00");
  EXPECT_EQ(currentTimeLine({0, 59}), "CurrentTime : 00:59");
  EXPECT_EQ(formatTimer(125.5), "02 : 05 : 50");
  EXPECT_EQ(formatTimer(0), "00 : 00 : 00");
  EXPECT_EQ(formatNumber(2), "2");
  EXPECT_EQ(formatNumber(2.5f), "2.5");
  EXPECT_EQ(formatNumber(0.1f), "0.1");
}

TEST(StarsShownTest, OnlyKnownValuesChangeTheImages) {
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {-1, -1}};
  for (auto& c : cases) EXPECT_EQ(starsShown(c[0]), c[1]) << c[0];
}
