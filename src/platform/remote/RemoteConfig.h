// The remote-configuration client: in-app defaults, a fetch over HTTP with a cache expiry,
// the last fetch's status, activation of what was fetched, and values read as text, bool or
// double. Activated values are written to a file (replaced atomically) and read back when
// the client is made again, so they survive a restart.
//
// Threads: fetch() runs the request on a worker thread and returns a task; the task's
// continuations run on that worker thread. Every other operation may be called from any
// thread (the client locks itself); scene objects are never touched here.
//
// Outcomes: 200 with a JSON object (at most maxBodyBytes, nested at most 64 deep) that the
// document check accepts succeeds; 429 is throttled until the Retry-After time and later
// fetches fail at once as throttled until then; a refused connection, a timeout, a fetch
// past its deadline, any other status, a body that is not an object, too large or refused
// by the check is an error, logged with its reason. Nothing of a failed fetch is kept. No
// address set: the fetch fails at once as an error.
//
// Destroying the client never waits for the network: a fetch under way is cancelled, its
// task finishes as canceled (continuations run on the destroying thread) and the worker is
// left to end on its own without touching the client again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/remote/FetchRules.h"

namespace platform::remote {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
enum class ValueSource { Static, Default, Remote };

using Clock = std::chrono::system_clock;

struct FetchInfo {
  /// Success before any fetch has run (nothing failed yet), Pending while one runs.
  LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
  /// Meaningful when the status is Failure; Invalid otherwise.
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  /// When fetches may run again after a 429 (the epoch when never throttled).
  Clock::time_point throttledEndTime{};
  /// When the last successful fetch ended (the epoch when none has).
  Clock::time_point fetchTime{};
  /// Why the last fetch failed, for the log.
  std::string lastError;
};

/// A value as the client holds it: the text, and whether it came from a fetch, the
/// defaults, or neither (empty text, false, 0).
struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;
  const std::string& stringValue() const { return text; }
  bool booleanValue() const;
  double doubleValue() const;
};

using DefaultValue = std::variant<bool, int64_t, double, std::string>;

/// A started fetch. Done once the worker has finished; faulted when the fetch failed.
class FetchTask {
 public:
  bool isDone() const;
  bool isFaulted() const;
  bool isCanceled() const;
  /// Blocks until done (tools and tests; game frames never wait).
  void wait() const;
  /// Runs `continuation` once the task is done: on the worker thread, or at once on this
  /// thread when it already is.
  void continueWith(std::function<void(const FetchTask&)> continuation);

 private:
  friend class RemoteConfig;
  void finish(bool faulted, bool canceled);
  mutable std::mutex mutex_;
  mutable std::condition_variable done_cv_;
  bool done_ = false;
  bool faulted_ = false;
  bool canceled_ = false;
  std::vector<std::function<void(const FetchTask&)>> continuations_;
};

class RemoteConfig {
 public:
  struct Settings {
    /// http or https address of the document; empty: every fetch fails at once.
    std::string url;
    /// Where activated values are kept; empty: in memory only.
    std::filesystem::path storageFile;
    std::chrono::milliseconds connectTimeout{3000};
    /// For each read; a server trickling bytes is stopped by the deadline instead.
    std::chrono::milliseconds readTimeout{5000};
    /// For the whole fetch, from connecting to the last byte.
    std::chrono::milliseconds fetchDeadline{10000};
    size_t maxBodyBytes = 64 * 1024;
  };

  /// Looks at a fetched document's values (as getValue would return their text) before the
  /// fetch counts as a success: an empty answer accepts it, anything else is the reason it
  /// is refused (and logged), so a document whose known keys have the wrong shape never
  /// replaces good values. Runs on the worker thread.
  using DocumentCheck = std::function<std::string(const std::map<std::string, std::string>&)>;

  /// The engine's client, made on first use with no address and no storage.
  static RemoteConfig& of(Engine& engine);

  RemoteConfig() : RemoteConfig(Settings{}) {}
  explicit RemoteConfig(Settings settings);
  /// Cancels a fetch under way without waiting for it (see above).
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  /// Replaces the settings and reads the activated values kept in the new storage file.
  void configure(Settings settings);
  Settings settings() const;

  void setDefaults(const std::vector<std::pair<std::string, DefaultValue>>& defaults);
  /// Replaces the check run on fetched documents (empty: every document is accepted).
  void setDocumentCheck(DocumentCheck check);
  /// Fetches unless the last successful fetch is younger than `cacheExpiration`; one fetch
  /// at a time (a second call while one runs returns the same task).
  std::shared_ptr<FetchTask> fetch(std::chrono::seconds cacheExpiration);
  FetchInfo info() const;
  /// Makes the last fetched values the active ones and keeps them on disk. False when
  /// nothing new was fetched since the last activation.
  bool activate();
  /// The active value, else the default, else an empty static one.
  ConfigValue getValue(std::string_view key) const;

 private:
  struct Job;
  void loadStored();
  bool store(const std::map<std::string, std::string>& values, Clock::time_point fetchTime);
  static void runFetch(std::shared_ptr<Job> job);
  void deliver(FetchOutcome outcome, const std::shared_ptr<FetchTask>& task);
  void joinWorker();

  mutable std::mutex mutex_;
  Settings settings_;
  std::map<std::string, std::string, std::less<>> defaults_;
  std::map<std::string, std::string, std::less<>> active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  FetchInfo info_;
  std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
  std::optional<std::chrono::steady_clock::time_point> throttledUntil_;
  std::shared_ptr<FetchTask> running_;
  DocumentCheck check_;
  // The fetch under way, shared with its worker so that either may outlive the other.
  std::shared_ptr<Job> job_;
  std::thread worker_;
};

/// A date-time in the platform's default text form ("12/24/2026 15:40:17", UTC).
std::string formatDateTime(Clock::time_point t);

}  // namespace platform::remote
