/*
 * Builds the names under which progress is saved and, in the other direction, tells from a name
 * which kind of value belongs to it. The builders join words and numbers through compose, and
 * storedKind accepts the same shapes by taking a key apart again. The two halves must change
 * together: a key built in a new shape is unknown to storedKind until it is added there.
 */
#include "state/Keys.h"

#include <stdexcept>

namespace carpark::keys {

namespace {

// The one place a key is joined from parts.
std::string compose(std::string_view before, int number, std::string_view after) {
  // A minus sign would give a key that isPlainNumber refuses, so a negative number throws instead
  // of being stored under such a name.
  if (number < 0) {
    throw std::invalid_argument("negative number in saved-state key " + std::string(before) +
                                std::to_string(number) + std::string(after));
  }
  std::string key(before);
  key += std::to_string(number);
  key += after;
  return key;
}

// The part is checked here because it is folded into the text after the car number, where the
// other overload cannot see it. Car 3 with "Ring" and 5 becomes "Ring5", then "3Ring5".
std::string compose(int car, std::string_view middle, int part) {
  if (part < 0) {
    throw std::invalid_argument("negative part number in saved-state key " + std::to_string(car) +
                                std::string(middle) + std::to_string(part));
  }
  return compose("", car, std::string(middle) + std::to_string(part));
}

}  // namespace

std::string star(int level) {
  return compose("Star", level, "");
}
std::string minutes(int level) {
  return compose("Minutes", level, "");
}
std::string seconds(int level) {
  return compose("Seconds", level, "");
}

std::string car(int car) {
  return compose("Car", car, "");
}
std::string engine(int car) {
  return compose("Engine", car, "");
}
std::string speed(int car) {
  return compose("Speed", car, "");
}
std::string brake(int car) {
  return compose("Brake", car, "");
}
std::string carColor(int car) {
  return compose(kCarColor, car, "");
}
std::string neonColor(int car) {
  return compose("NeonColor", car, "");
}

std::string ring(int car, int part) {
  return compose(car, "Ring", part);
}
std::string roof(int car, int part) {
  return compose(car, "Roof", part);
}
std::string spoiler(int car, int part) {
  return compose(car, "Spoiler", part);
}
std::string ringId(int car) {
  return compose("", car, "RingID");
}
std::string roofId(int car) {
  return compose("", car, "RoofID");
}
std::string spoilerId(int car) {
  return compose("", car, "SpoilerID");
}
std::string mirror0(int car) {
  return compose("", car, "Mirror0");
}

std::string night(std::string_view dayKey) {
  return std::string(kNightPrefix) + std::string(dayKey);
}

namespace {

// A number as computed keys write it: plain decimal, no sign, no leading zero.
bool isPlainNumber(std::string_view s) {
  // Ten digits are enough for the largest 32-bit int, 2147483647. "0" passes, but "07" does not,
  // since std::to_string never writes it.
  if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The key without its leading number ("3Ring5" -> "Ring5"), or empty when there is none.
std::string_view afterCarNumber(std::string_view key) {
  size_t n = 0;
  while (n < key.size() && key[n] >= '0' && key[n] <= '9') ++n;
  // Also refuses a key with no leading digits, because an empty number is not plain.
  if (!isPlainNumber(key.substr(0, n))) return {};
  return key.substr(n);
}

// substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Tries whole names first, then a word with a number, then a car number with a part, and last the
// night prefix. A key that fits none of them gives nullopt.
std::optional<platform::PreferenceStore::Kind> storedKind(std::string_view key) {
  using Kind = platform::PreferenceStore::Kind;
  static constexpr std::string_view kFixed[] = {
      kFirstRun,     kCoins,      kCoin,        kLevelNum,        kLevelId,     kLevelComplete,
      kLevelXp,      kTotalPassed, kPassedLevels, kTotalFailed,   kTotalCollisions, kCarId,
      kCarColor,     kControlType, kShaft,       kBloom,           kColorGrading, kShowFps,
      kVSync,        kAmplifyColor, kAntiAliasing, kTextureSampler, kAmbientSound, kSea,
      kTermsShown,   kUserConsent, kRemoveAds,   kNoticePanel, kQualityTier};
  for (std::string_view k : kFixed)
    if (key == k) return Kind::Int;
  struct Numbered {
    std::string_view word;
    Kind kind;
  };
  static constexpr Numbered kNumbered[] = {
      {"Star", Kind::Int},   {"Minutes", Kind::Float}, {"Seconds", Kind::Float},
      {"Car", Kind::Int},    {"Engine", Kind::Int},    {"Speed", Kind::Int},
      {"Brake", Kind::Int},  {"CarColor", Kind::Int},  {"NeonColor", Kind::Int}};
  // The whole remainder must be a number, which keeps words sharing a beginning apart: "CarColor3"
  // fails at "Car" because "Color3" is left, and goes on to match "CarColor".
  for (const Numbered& n : kNumbered)
    if (startsWith(key, n.word) && isPlainNumber(key.substr(n.word.size()))) return n.kind;
  if (const std::string_view part = afterCarNumber(key); !part.empty()) {
    for (std::string_view kind : {"Ring", "Roof", "Spoiler"}) {
      if (!startsWith(part, kind)) continue;
      const std::string_view rest = part.substr(kind.size());
      // Accepts both the chosen part, as in "3RingID", and a single part, as in "3Ring5".
      if (rest == "ID" || isPlainNumber(rest)) return Kind::Int;
    }
    if (part == "Mirror0") return Kind::Int;
  }
  // A night key has the kind of the day key behind its prefix. A bare prefix or a doubled one is
  // refused, so the call recurses at most once.
  if (startsWith(key, kNightPrefix) && key.size() > kNightPrefix.size() &&
      !startsWith(key.substr(kNightPrefix.size()), kNightPrefix))
    return storedKind(key.substr(kNightPrefix.size()));
  return std::nullopt;
}

}  // namespace carpark::keys
