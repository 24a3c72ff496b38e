// The test network behind the ads-layer stand-in: which ad-unit identifiers fill, fail,
// time out or are rejected, and after how many seconds, plus the adapters that report at
// start-up and how long a full-screen ad stays up. Read from a JSON file (a setting;
// assets/ads/TestNetwork.json by default) so every waterfall path can be driven:
//
//   { "initSeconds": 0.5,
//     "adapters": [ { "name": "TestAdapter", "state": 1 } ],
//     "showSeconds": 4, "rewardSeconds": 5,
//     "default": { "outcome": "fill", "after": 1 },
//     "units": { "inter-0": { "outcome": "fail", "after": 0.2 },
//                "inter-1": { "outcome": "timeout" } } }
//
// outcome: "fill" (loads), "fail" (no fill), "timeout" (a network error, reported after
// `after` or timeoutSeconds), "reject" (an invalid request, reported inside the load call).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ads {

enum class Outcome { Fill, Fail, Timeout, Reject };

struct UnitBehaviour {
  Outcome outcome = Outcome::Fill;
  /// Seconds of real time from the load to its outcome (0 .. kMaxSeconds).
  double after = 1.0;
};

struct TestNetwork {
  static constexpr double kMaxSeconds = 600.0;
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxUnits = 10000;
  static constexpr size_t kMaxIdBytes = 512;

  /// Seconds from initialize to its completion callback.
  double initSeconds = 0.5;
  /// Adapter names and states (0 not ready, 1 ready) in the order they are reported.
  std::vector<std::pair<std::string, int>> adapters = {{"TestAdapter", 1}};
  /// How long a full-screen ad stays up by itself where no player closes it (headless).
  double showSeconds = 4.0;
  /// How long a rewarded ad must be watched before it rewards.
  double rewardSeconds = 5.0;
  /// When a "timeout" unit reports if it names no `after` of its own.
  double timeoutSeconds = 8.0;
  UnitBehaviour defaults;
  std::map<std::string, UnitBehaviour, std::less<>> units;

  /// The behaviour of one identifier: its own entry, else the default.
  UnitBehaviour behaviourFor(std::string_view adUnitId) const;

  /// Reads a test-network document; nullopt with `error` set (what and where) when it is
  /// not one. Unknown members are errors too, so a misspelt outcome cannot pass unseen.
  static std::optional<TestNetwork> parse(std::string_view text, std::string& error);
  /// Reads the file (at most kMaxFileBytes).
  static std::optional<TestNetwork> load(const std::filesystem::path& file, std::string& error);
};

/// "fill", "fail", "timeout", "reject".
const char* outcomeName(Outcome outcome);

}  // namespace platform::ads
