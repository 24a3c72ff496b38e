/*
 * Turns stored numbers, times and counts into the settings, labels and amounts the menus show. The
 * functions keep no state between calls: the caller passes in the current value and stores or
 * applies the result. Odd stored values are handled here, by a fallback, a clamp or an empty
 * optional.
 */
#include "menu/MenuRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state/Keys.h"

namespace carpark::menu {

bool switchOn(int stored) {
  return stored == kYes;
}

int switchValue(bool on) {
  return on ? kYes : 0;
}

std::optional<int> antiAliasingSamples(int stored) {
  switch (stored) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 8;
    default:
      return std::nullopt;
  }
}

std::optional<int> vSyncCount(int stored) {
  if (stored == 0) return 0;
  if (stored == kYes) return 1;
  return std::nullopt;
}

int textureLimit(int stored) {
  return std::clamp(stored, 0, 4);
}

// The range test comes before the increment, so 2 gives 3, while 3, -1 and 7 all give 0.
int nextAntiAliasing(int stored) {
  return stored >= 0 && stored < 3 ? stored + 1 : 0;
}

std::string antiAliasingLabel(int stored) {
  const auto samples = antiAliasingSamples(stored);
  if (!samples || *samples == 0) return "Off";
  return std::to_string(*samples) + "x";
}

// The button cycles through 0 to 2 only; a stored 3 or 4, which textureLimit still accepts, goes
// back to 0.
int nextTextureSampler(int stored) {
  return stored >= 0 && stored < 2 ? stored + 1 : 0;
}

std::string textureLabel(int stored) {
  static const char* const kNames[] = {"Full", "Half", "Quarter", "1/8", "1/16"};
  // The clamp keeps the index inside the five names: -2 reads "Full" and 9 reads "1/16".
  return kNames[textureLimit(stored)];
}

float smoothFrameTime(float deltaTime, float frameSeconds) {
  return deltaTime + (frameSeconds - deltaTime) * 0.1f;
}

std::string frameCounterText(float deltaTime) {
  // Written as a negated comparison so that NaN is caught too; infinity needs the second test.
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return {};
  char buffer[64];
  // "{0:0.0} ms ({1:0.} fps)": one decimal, then the rate rounded to a whole number.
  std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", deltaTime * 1000.0, 1.0 / deltaTime);
  return buffer;
}

int frameCounterSize(int screenHeight) {
  // Multiplying first matters in integer arithmetic: 1080 gives 2160 / 30 = 72, whereas 2 / 30
  // alone would be 0.
  return screenHeight * 2 / 30;
}

std::string clockText(int hour, int minute) {
  return std::to_string(hour) + " : " + std::to_string(minute);
}

std::string dateText(const std::tm& localTime) {
  char buffer[64];
  // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 print as 12 and 2026. The time of
  // day is fixed text.
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d 12:00:00 AM", localTime.tm_mon + 1,
                localTime.tm_mday, localTime.tm_year + 1900);
  return buffer;
}

int modeMenuUnlocks(int completed, int buttons, int lockImages) {
  int count = 0;
  // Amounts to the smallest of the three limits, never below 0: 3 completed, 10 buttons and 9 lock
  // images give 3; 12 completed give 9.
  for (int i = 0; i + 1 < buttons && i < completed && i < lockImages; ++i) ++count;
  return count;
}

float loadingFill(float current, float target, float speed, float seconds) {
  // The last step may pass the target: at 100 of 100, speed 5 and a 0.1 s frame give 100.5, which
  // then stays.
  if (current <= target) current += speed * seconds;
  return current;
}

float loadingFraction(float current, float target) {
  if (!(target > 0.0f)) return 1.0f;
  return current / target;
}

bool isGarageScene(std::string_view sceneName, std::string_view garageSceneName) {
  // A substring test, so "Garage2" also counts for "Garage".
  return sceneName.find(garageSceneName) != std::string_view::npos;
}

}  // namespace carpark::menu
