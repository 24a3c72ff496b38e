// The "AdIds" document: six lists of ad-unit identifiers, one per ad format, each a member
// of a JSON object under the field's own name:
//   { "_inter": ["a", "b", "c"], "_rewarded": [...], "_banner": [...], "_rectBanner": [...],
//     "_appOpen": [...], "_rewardInter": [...] }
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdRules.h"

namespace carpark {

struct AdsUnitModel : AdIdLists {
  /// Documents larger than this are refused unread.
  static constexpr size_t kMaxBytes = 64 * 1024;
  /// Entries kept per list and bytes per identifier.
  static constexpr size_t kMaxEntries = 64;
  static constexpr size_t kMaxIdBytes = 512;

  /// Reads the document; nullopt (with `error`) when it is not a JSON object. A member that
  /// is absent, not an array, or holds anything but strings reads as an empty list, so that
  /// format keeps its identifiers.
  static std::optional<AdsUnitModel> parse(std::string_view text, std::string& error);
  /// Empty when `text` is a document of the right shape: a JSON object whose format members,
  /// where present, are lists of identifiers (strings of at most kMaxIdBytes). Otherwise
  /// what is wrong, naming the member. parse() forgives what this refuses, list by list.
  static std::string shapeFault(std::string_view text);
};

}  // namespace carpark
