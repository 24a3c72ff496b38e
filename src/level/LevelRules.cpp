/*
 * Computes awards, unlocks, countdown steps and label texts from plain numbers, without touching
 * the scene or the store. Callers pass values in and apply the returned struct or string
 * themselves. Clock texts go through shownTime, which builds on nonNegative, so damaged input is
 * tamed before any float is turned into an integer.
 */
#include "level/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace carpark {

Award awardFor(int collisions, const int (&scores)[4]) {
  const int row = std::clamp(collisions, 0, 3);
  return {scores[row], 3 - row};
}

BestTimeWrite bestTimeWrite(LevelTime stored, LevelTime pass) {
  BestTimeWrite w;
  // A stored 1:10 against a pass at 1:50 replaces the seconds alone; against 2:05 the next test
  // replaces both parts, even though 5 is less than 10.
  if (stored.minutes == pass.minutes && stored.seconds < pass.seconds) w.seconds = true;
  if (stored.minutes < pass.minutes) w.minutes = w.seconds = true;
  return w;
}

LevelTime nonNegative(LevelTime t) {
  // The negated comparison also catches not-a-number, which t.minutes <= 0 would let through.
  if (!(t.minutes > 0)) t.minutes = 0;
  if (!(t.seconds > 0)) t.seconds = 0;
  return t;
}

LevelTime shownTime(LevelTime t) {
  t = nonNegative(t);
  t.minutes = std::min(t.minutes, kMaxShownMinutes);
  // The largest float below 60, so flooring gives at most 59.
  t.seconds = std::min(t.seconds, std::nextafter(60.0f, 0.0f));
  return t;
}

Unlock unlockAfterPass(int levelId, int levelNum) {
  Unlock u;
  u.levelNum = unlockedCount(levelNum);
  // Only the highest unlocked level qualifies: with 3 unlocked, passing level 2 gives 4, while
  // replaying level 1 leaves 3.
  if (levelId + 1 == u.levelNum) {
    ++u.levelNum;
    u.unlockedNew = true;
  }
  return u;
}

int unlockedCount(int levelNum) {
  return std::max(levelNum, 1);
}

int clampLevel(int levelId, int count) {
  // Without this, the bounds below would be 0 and -1, and std::clamp requires the lower one not to
  // exceed the upper.
  if (count < 1) return 0;
  return std::clamp(levelId, 0, count - 1);
}

CountdownStep countdownStep(float minutes, float seconds, float dt) {
  CountdownStep s{minutes, seconds, false, false};
  // Time already used up: expired is reported again on each such call, but refresh stays false.
  if (s.minutes < 1 && s.seconds <= 0) {
    s.minutes = 0;
    s.seconds = 0;
    s.expired = true;
    return s;
  }
  // A negative dt counts as 0, so time is never given back.
  s.seconds -= std::max(0.0f, dt);
  // A minute ends when its seconds pass zero: the next one is borrowed with the part of the
  // frame beyond zero carried over, so every minute lasts sixty seconds of game time and
  // "01:00" is followed by "00:59".
  while (s.seconds < 0 && s.minutes >= 1) {
    // Repeats for long frames: 3:05 less 130 s goes from 3:-125 through 2:-65 and 1:-5 to 0:55.
    s.minutes -= 1;
    s.seconds += 60;
  }
  if (s.minutes < 1 && s.seconds <= 0) {
    // Clamped so that neither the label nor a stored best time can read below zero.
    s.minutes = 0;
    s.seconds = 0;
  }
  s.refresh = true;
  s.expired = s.minutes <= 0 && s.seconds <= 0;
  return s;
}

std::string formatNumber(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == std::floor(value) && std::fabs(value) < 1e9f) {
    return std::to_string(static_cast<long long>(value));
  }
  char buf[32];
  // Tries more digits until the text reads back as the same float: 2.5 fails with one digit and
  // passes with two. Nine digits are enough for any finite float.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
}

namespace {

std::string twoDigits(float minutes) {
  return (minutes < 10 ? "0" : "") + formatNumber(minutes);
}

std::string flooredTwoDigits(float seconds) {
  // Floored, not rounded, so 59.9 shows 59 and never 60.
  const long long whole = static_cast<long long>(std::floor(seconds));
  return (seconds < 10 ? "0" : "") + std::to_string(whole);
}

}  // namespace

std::string formatClock(float minutes, float seconds) {
  const LevelTime t = shownTime({minutes, seconds});
  return twoDigits(t.minutes) + ":" + flooredTwoDigits(t.seconds);
}

std::string formatShortClock(float minutes, float seconds) {
  const LevelTime t = shownTime({minutes, seconds});
  return formatNumber(t.minutes) + ":" +
         std::to_string(static_cast<long long>(std::floor(t.seconds)));
}

std::string bestTimeLine(LevelTime best) {
  return "Best Time : " + formatClock(best.minutes, best.seconds);
}

std::string currentTimeLine(LevelTime now) {
  return "CurrentTime : " + formatClock(now.minutes, now.seconds);
}

std::string formatTimer(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  const long long minutes = static_cast<long long>(std::floor(seconds / 60.0));
  const long long secs = static_cast<long long>(std::floor(std::fmod(seconds, 60.0)));
  // For 3.75 s this is 375 modulo 100, giving 75 hundredths.
  const long long fraction = static_cast<long long>(std::floor(std::fmod(seconds * 100.0, 100.0)));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld : %02lld : %02lld", minutes, secs, fraction);
  return buf;
}

int starsShown(int stored) {
  return stored >= 0 && stored <= 3 ? stored : -1;
}

}  // namespace carpark
