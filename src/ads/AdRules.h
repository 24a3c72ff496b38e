// The ad units' rules, free of scene objects: the waterfall over an identifier list, the
// units' diagnostic lines, the app-open decision on resume, the delay tests, and how an
// "AdIds" document replaces the identifier lists. Each has a table test.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace carpark {

/// After a failed load at `adCount` of a list of `listSize`: the index to try next at once,
/// or nullopt when the list is used up (the final failure; the count goes back to 0).
std::optional<int> nextAfterFailure(int adCount, int listSize);

/// The units' diagnostic lines: the literal followed by the index, no separator.
struct UnitMessages {
  std::string loading;  ///< e.g. "Inter Loading with ID Number"
  std::string loaded;   ///< empty where the unit writes none
  std::string failed;   ///< the final failure, without an index
};
std::string withIndex(std::string_view literal, int index);

/// Whether enough time has passed since `last` (seconds on a monotonic clock; nullopt:
/// never) at `now`: strictly more than `delaySeconds`.
bool delayComplete(std::optional<double> last, double now, double delaySeconds);

/// What an app-open unit does on one resume of the application.
struct ResumeDecision {
  bool show = false;          ///< call ShowAd, then restart the 30-second clock
  bool clearAdShown = false;  ///< the full-screen flag is cleared
};
/// Resume rule: nothing unless the facade is ready and ads are allowed; then the flag is
/// read and cleared first, and the ad shows only when no full-screen ad was requested since
/// the last resume and more than 30 s passed since the last app-open show.
ResumeDecision decideResume(bool ready, bool removeAds, bool adShown, bool delayDone);

/// Real seconds after a full-screen ad closes within which a resume is the one its closing
/// caused (on a phone the ad covers the app, which comes back as the ad goes).
inline constexpr double kAdCloseResumeSeconds = 2.0;
/// Whether this resume is the one that closing a full-screen ad causes: an ad was shown
/// since the last resume (`adShown`) and it is still up or went at most
/// kAdCloseResumeSeconds ago. A later resume is an ordinary one, whatever the flag says.
bool resumeCausedByAd(bool adShown, bool adOnScreen, std::optional<double> lastClose, double now);

/// The seconds an app-open ad waits between shows on resume.
inline constexpr double kAppOpenDelaySeconds = 30.0;

/// The six identifier lists of an "AdIds" document, by member name.
struct AdIdLists {
  std::vector<std::string> _inter, _rewarded, _banner, _rectBanner, _appOpen, _rewardInter;
};

/// Replaces the first three entries of `target` with those of `source` when `source` holds
/// at least three non-empty strings and `target` has at least three slots; otherwise leaves
/// `target` as it is. True when it replaced them.
bool replaceFirstThree(std::vector<std::string>& target, const std::vector<std::string>& source);

}  // namespace carpark
