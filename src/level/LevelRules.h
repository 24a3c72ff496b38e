// The parking level's rules as plain functions of numbers: the award for a pass, the best
// time kept per level, unlocking the next level, the countdown and the time texts. The
// level components apply them to the scene and the preference store.
#pragma once

#include <string>

namespace carpark {

/// What a pass with a given number of collisions earns.
struct Award {
  int coins = 0;
  /// Stars written under "Star" + level and the star object shown: 3, 2, 1, or 0 (none
  /// written, none shown, the lost sound plays instead).
  int stars = 0;
};
/// Row `collisions` of the award table: coins from `scores` (the controller's
/// CollisionScore0..3), stars 3 - collisions. Negative counts read as 0 and counts above 3
/// as 3 (a fourth collision fails before any pass).
Award awardFor(int collisions, const int (&scores)[4]);

/// A best time: minutes part and seconds part (with its fraction).
struct LevelTime {
  float minutes = 0;
  float seconds = 0;
};
/// Which parts of the stored best time a pass with `pass` time left overwrites. The best is
/// the largest time left, minutes first: same minutes and more seconds store the seconds;
/// more minutes store both.
struct BestTimeWrite {
  bool seconds = false;
  bool minutes = false;
};
BestTimeWrite bestTimeWrite(LevelTime stored, LevelTime pass);
/// A time as it may be shown or stored: negative or not-a-number parts read as 0.
LevelTime nonNegative(LevelTime t);
/// The largest minutes part a clock shows.
inline constexpr float kMaxShownMinutes = 99;
/// A time as a clock shows it: nonNegative, then minutes held at kMaxShownMinutes and
/// seconds below 60, so a damaged store (inf, 1e30) shows a clock, never garbage.
LevelTime shownTime(LevelTime t);

/// The unlocked-level count after passing `levelId` with `levelNum` unlocked. A count
/// below 1 reads as 1 (level 0 is always playable, so a save without the first-run values
/// still unlocks); passing the highest unlocked level unlocks the next.
struct Unlock {
  int levelNum = 1;
  bool unlockedNew = false;
};
Unlock unlockAfterPass(int levelId, int levelNum);
/// The number of unlocked levels as the selection panels use it (at least 1).
int unlockedCount(int levelNum);

/// A stored level number made valid for `count` layouts: 0..count-1 (0 when count < 1).
int clampLevel(int levelId, int count);

/// One frame of a countdown of (minutes, seconds) by `dt` seconds of game time. The time
/// left is minutes × 60 + seconds and falls by exactly `dt`: when the seconds pass zero a
/// minute is borrowed (seconds back to just under 60); with no minute left both read 0.
/// Seconds never go below 0.
struct CountdownStep {
  float minutes = 0;
  float seconds = 0;
  /// The display should be refreshed this frame.
  bool refresh = false;
  /// Both parts reached 0: the time is up.
  bool expired = false;
};
CountdownStep countdownStep(float minutes, float seconds, float dt);

/// A float as the game's labels print it: whole numbers without a fraction ("2"), others
/// with the shortest digits that read back the same ("2.5").
std::string formatNumber(float value);
/// "02:45": minutes as formatNumber, seconds floored; each part with a leading "0" below 10.
/// The parts are held by shownTime first.
std::string formatClock(float minutes, float seconds);
/// "2:5": the stand-alone countdown's form, no leading zeros.
std::string formatShortClock(float minutes, float seconds);
/// "Best Time : 01:23" and "CurrentTime : 01:23".
std::string bestTimeLine(LevelTime best);
std::string currentTimeLine(LevelTime now);
/// The count-up label: "02 : 05 : 50" for 125.5 s (minutes, seconds, hundredths).
std::string formatTimer(double seconds);

/// How many star images a level shows for a stored "Star" value: 0..3, or -1 for any other
/// value (leave the images as the scene placed them).
int starsShown(int stored);

}  // namespace carpark
