/*
 * Decides ad questions from arguments alone, with no clock, store or engine behind them. Callers
 * supply times, flags and lists and act on the answer; only replaceFirstThree changes something,
 * the list passed to it.
 */
#include "ads/AdRules.h"

#include <algorithm>

namespace carpark {

// With three entries, counts 0 and 1 give 1 and 2, and 2 gives nullopt; an empty list gives
// nullopt at once.
std::optional<int> nextAfterFailure(int adCount, int listSize) {
  if (adCount < 0) adCount = 0;
  if (adCount < listSize - 1) return adCount + 1;
  return std::nullopt;
}

std::string withIndex(std::string_view literal, int index) {
  return std::string(literal) + std::to_string(index);
}

bool delayComplete(std::optional<double> last, double now, double delaySeconds) {
  if (!last) return true;
  return now - *last > delaySeconds;
}

bool resumeCausedByAd(bool adShown, bool adOnScreen, std::optional<double> lastClose,
                      double now) {
  if (!adShown) return false;
  return adOnScreen || (lastClose && now - *lastClose <= kAdCloseResumeSeconds);
}

// The flag is cleared even when no ad shows, so one full-screen ad holds back one resume.
ResumeDecision decideResume(bool ready, bool removeAds, bool adShown, bool delayDone) {
  ResumeDecision d;
  if (!ready || removeAds) return d;
  d.clearAdShown = true;
  d.show = !adShown && delayDone;
  return d;
}

bool replaceFirstThree(std::vector<std::string>& target, const std::vector<std::string>& source) {
  if (target.size() < 3 || source.size() < 3) return false;
  if (std::any_of(source.begin(), source.begin() + 3,
                  [](const std::string& s) { return s.empty(); }))
    return false;
  std::copy(source.begin(), source.begin() + 3, target.begin());
  return true;
}

}  // namespace carpark
