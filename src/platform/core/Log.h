// The platform log: diagnostic lines ("Game EXIT", "Cancel", ...) with a level.
// Lines go to standard error; tests and the --report run capture them with LogCapture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// Writes one line. Safe to call from any thread. A line equal (level and text) to the one
/// before it is not written again: a component repeating itself every frame writes once.
/// When a different line comes, a note says how many repeats were left out first.
void log(LogLevel level, std::string_view text);
inline void logInfo(std::string_view text) {
  log(LogLevel::Info, text);
}
inline void logWarning(std::string_view text) {
  log(LogLevel::Warning, text);
}
inline void logError(std::string_view text) {
  log(LogLevel::Error, text);
}

/// "info", "warning" or "error".
const char* logLevelName(LogLevel level);

/// Stops lines from reaching standard error while > 0 captures with `quiet` exist.
/// Collects every line written while it is alive (nested captures all see every line).
class LogCapture {
 public:
  /// With `maxLines` > 0 only the newest that many lines are kept (a bounded tail for a
  /// long run's report); dropped() counts the older ones let go.
  explicit LogCapture(bool quiet = true, size_t maxLines = 0);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  /// True when some captured line contains `fragment`.
  bool contains(std::string_view fragment) const;
  /// Number of captured lines that contain `fragment`.
  int count(std::string_view fragment) const;
  void clear();
  /// Lines let go to keep within maxLines.
  size_t dropped() const;

 private:
  friend void log(LogLevel, std::string_view);
  void add(LogLevel level, std::string_view text);
  /// Lets the next line through even when it repeats the last (under the log's lock).
  static void forgetLastLine();
  bool quiet_;
  size_t maxLines_;
  size_t dropped_ = 0;
  std::vector<LogLine> lines_;
};

}  // namespace platform
