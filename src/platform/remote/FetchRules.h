// The remote-configuration client's rules, free of the network: what an HTTP answer
// means, when a fetch may be skipped, and how values are read as types. Plain functions
// so each rule has a table test.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::remote {

/// What one HTTP exchange came to.
struct FetchOutcome {
  enum class Kind { Success, Throttled, Error } kind = Kind::Error;
  /// Success: the document's values as text (strings as they are; numbers, true/false and
  /// nested arrays or objects as their JSON text). Members that are null are left out.
  std::map<std::string, std::string> values;
  /// Throttled: seconds until the server takes requests again.
  double retryAfterSeconds = 0;
  /// Error: why, for the log.
  std::string error;
};

/// Limits on a remote document.
inline constexpr size_t kMaxKeys = 1000;
inline constexpr size_t kMaxKeyBytes = 256;
/// A 429 without a usable Retry-After waits this long; longer ones are cut to a day.
inline constexpr double kDefaultRetryAfterSeconds = 60.0;
inline constexpr double kMaxRetryAfterSeconds = 86400.0;

/// Classifies an answer: 200 with a JSON object of at most `maxBytes` bytes is Success;
/// 429 is Throttled (Retry-After in whole seconds); anything else is an Error.
FetchOutcome classifyResponse(int status, std::string_view retryAfter, std::string_view body,
                              size_t maxBytes);

/// Seconds in a Retry-After header of whole seconds, else the default; capped at a day.
double retryAfterSeconds(std::string_view header);

/// A fetch within `cacheSeconds` of the last successful one is answered from the cache.
bool cacheFresh(std::optional<double> lastSuccessAt, double now, double cacheSeconds);

/// Whether `url` is an http or https address the client may fetch (no spaces or control
/// characters, a host, at most 2048 bytes). On success splits it into "scheme://host:port"
/// and the path (with its query; "/" when empty).
bool splitUrl(std::string_view url, std::string& origin, std::string& path);

/// Typed reads of a value's text: "true", "1", "yes", "on" (any case) are true; a number
/// is its value, anything else 0.
bool textAsBool(std::string_view text);
double textAsDouble(std::string_view text);

}  // namespace platform::remote
