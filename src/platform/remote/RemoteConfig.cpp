/*
 * Fetches a JSON document on a worker thread and serves its members as configuration values,
 * falling back to defaults. A fetched set waits in fetched_ until activate() moves it into active_
 * and saves it to disk, from where loadStored() brings it back at construction or configure(). The
 * client's state is guarded by mutex_, while a fetch under way lives in a Job with its own mutex,
 * which lets the worker outlive the client. Where both locks are held, the job's is taken first,
 * so code holding mutex_ must not lock a job.
 */
#include "platform/remote/RemoteConfig.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include "platform/remote/HttpTransport.h"
#endif

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/data/JsonText.h"
#include "platform/remote/FetchRules.h"

namespace platform::remote {

namespace {

// 4 MiB (4,194,304 bytes), applied both to the file's size before reading and to the text given to
// the parser.
constexpr size_t kMaxStoredBytes = 4 << 20;

std::string defaultText(const DefaultValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  // The JSON writer gives the shortest text that reads back as the same double, so 0.0000001
  // survives where std::to_string would give "0.000000". Numbers in a remote document are turned
  // into text the same way.
  if (const double* d = std::get_if<double>(&v)) return nlohmann::json(*d).dump();
  return std::get<std::string>(v);
}

}  // namespace

bool ConfigValue::booleanValue() const {
  return textAsBool(text);
}
double ConfigValue::doubleValue() const {
  return textAsDouble(text);
}

// The time is given in UTC and whole seconds, whatever the machine's time zone: the epoch reads
// "01/01/1970 00:00:00".
std::string formatDateTime(Clock::time_point t) {
  const std::time_t tt = Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &tm);
  return buf;
}

// --- the task ------------------------------------------------------------------------------

bool FetchTask::isDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}
bool FetchTask::isFaulted() const {
  std::lock_guard lock(mutex_);
  return faulted_;
}
bool FetchTask::isCanceled() const {
  std::lock_guard lock(mutex_);
  return canceled_;
}
void FetchTask::wait() const {
  std::unique_lock lock(mutex_);
  done_cv_.wait(lock, [this] { return done_; });
}

// Before the task is done the continuation is queued and runs on the thread that calls finish();
// afterwards it runs at once on the caller's thread. Either way it runs outside mutex_, so it may
// query the task.
void FetchTask::continueWith(std::function<void(const FetchTask&)> continuation) {
  {
    std::lock_guard lock(mutex_);
    if (!done_) {
      continuations_.push_back(std::move(continuation));
      return;
    }
  }
  continuation(*this);
}

void FetchTask::finish(bool faulted, bool canceled) {
  std::vector<std::function<void(const FetchTask&)>> run;
  {
    std::lock_guard lock(mutex_);
    done_ = true;
    faulted_ = faulted;
    canceled_ = canceled;
    // Taking the list in the same locked step that sets done_ means a continuation added meanwhile
    // is either in this list or sees done_ and runs itself, so none is lost or run twice.
    run.swap(continuations_);
  }
  done_cv_.notify_all();
  for (auto& c : run) c(*this);
}

// --- the client ----------------------------------------------------------------------------

// One fetch, shared by the client and its worker thread. `owner` is cleared (under `mutex`)
// when the client is destroyed before the worker delivered: the worker then drops its result.
struct RemoteConfig::Job {
  Settings settings;
  DocumentCheck check;
  std::shared_ptr<FetchTask> task;
  std::mutex mutex;
  std::condition_variable cv;
  RemoteConfig* owner = nullptr;
  // Set by the worker once the request has returned; it ends the watchdog's loop.
  bool requestDone = false;
  bool cancelled = false;
  // Set just before the result is handed over; the destructor reads it to choose between joining
  // the worker and abandoning the job.
  bool delivered = false;
};

RemoteConfig& RemoteConfig::of(Engine& engine) {
  if (RemoteConfig* c = engine.find<RemoteConfig>()) return *c;
  return engine.provide(std::make_unique<RemoteConfig>());
}

RemoteConfig::RemoteConfig(Settings settings) : settings_(std::move(settings)) {
  loadStored();
}

// A job not yet delivered is abandoned: its owner is cleared, its task finished as cancelled and
// its thread detached, so closing the game does not wait for the network. After delivery the
// worker has little left to do and is joined.
RemoteConfig::~RemoteConfig() {
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(mutex_);
    job = job_;
  }
  bool abandoned = false;
  if (job) {
    std::lock_guard lock(job->mutex);
    if (!job->delivered) {
      job->owner = nullptr;
      job->cancelled = true;
      abandoned = true;
    }
  }
  if (!abandoned) {
    joinWorker();
    return;
  }
  // Wakes the watchdog, which sees the cancelled flag and starts stopping the request instead of
  // sleeping on to the deadline.
  job->cv.notify_all();
  {
    std::lock_guard lock(mutex_);
    running_.reset();
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    info_.lastError = "cancelled: the game is closing";
  }
  // The task's waiters hear of it now, while this client is still whole.
  job->task->finish(true, true);
  // The worker ends by itself within its deadline, holding only the job.
  if (worker_.joinable()) worker_.detach();
}

void RemoteConfig::joinWorker() {
  if (worker_.joinable()) {
    // A continuation that calls fetch() gets here on the worker's own thread, which cannot join
    // itself; it is detached and ends after its continuations return.
    if (worker_.get_id() == std::this_thread::get_id())
      worker_.detach();
    else
      worker_.join();
  }
}

void RemoteConfig::configure(Settings settings) {
#ifndef __EMSCRIPTEN__
  // A client that will fetch loads the network module now (about 5 ms), so its first fetch
  // leaves at once rather than after the module has loaded on the fetch's own thread; runs
  // without an address never load it.
  if (!settings.url.empty()) {
    std::string error;
    httpTransport(error);
  }
#endif
  {
    // A fetch under way keeps the copy of the settings in its job; the new ones apply from the
    // next fetch.
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
  }
  loadStored();
}

RemoteConfig::Settings RemoteConfig::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void RemoteConfig::setDocumentCheck(DocumentCheck check) {
  std::lock_guard lock(mutex_);
  check_ = std::move(check);
}

void RemoteConfig::setDefaults(const std::vector<std::pair<std::string, DefaultValue>>& defaults) {
  std::lock_guard lock(mutex_);
  // The new list replaces the old defaults as a whole, and a key given twice keeps its last value.
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = defaultText(value);
}

FetchInfo RemoteConfig::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

ConfigValue RemoteConfig::getValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // An activated remote value wins over a default. A set that has been fetched but not activated
  // is not consulted here.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end())
    return {it->second, ValueSource::Default};
  return {};
}

// The checks run in order: a fetch under way is shared, a fresh cache succeeds at once, a
// throttle, bad address or missing module fails at once, and otherwise a worker starts. Since the
// cache comes before the throttle, a recent success still answers while the server is refusing
// requests.
std::shared_ptr<FetchTask> RemoteConfig::fetch(std::chrono::seconds cacheExpiration) {
  auto task = std::make_shared<FetchTask>();
  std::shared_ptr<Job> job;
  {
    std::unique_lock lock(mutex_);
    if (running_) return running_;
    const auto now = std::chrono::steady_clock::now();
    // Seconds are counted from the last success, which is the zero of the cache rule.
    std::optional<double> last;
    double age = 0.0;
    if (lastSuccess_) {
      last = 0.0;
      age = std::chrono::duration<double>(now - *lastSuccess_).count();
    }
    // With a success 1200 s ago and an expiration of 3600 s, the rule sees last = 0 and now =
    // 1200, so the cache answers. An expiration of 0 goes past the cache.
    const bool fresh = cacheFresh(last, age, static_cast<double>(cacheExpiration.count()));
    if (fresh) {
      // Answered from the cache: the values fetched last time stay as they are.
      info_.lastFetchStatus = LastFetchStatus::Success;
      lock.unlock();
      // The task is returned already finished, so a continuation the caller adds runs at once
      // inside continueWith().
      task->finish(false, false);
      return task;
    }
    std::string origin, path;
    FetchFailureReason reason = FetchFailureReason::Error;
    std::string error;
    if (throttledUntil_ && now < *throttledUntil_) {
      reason = FetchFailureReason::Throttled;
      error = "throttled";
    } else if (settings_.url.empty()) {
      error = "no remote-configuration address is set";
    } else if (!splitUrl(settings_.url, origin, path)) {
      error = "the remote-configuration address is not an http or https address";
    }
#ifndef __EMSCRIPTEN__
    // Without the network module nothing can be fetched: said now, without a worker.
    if (std::string missing; error.empty() && !httpTransport(missing))
      error = "the request failed: " + missing;
#endif
    if (!error.empty()) {
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = reason;
      info_.lastError = error;
      lock.unlock();
      logInfo("Remote configuration: the fetch failed: " + error);
      task->finish(true, false);
      return task;
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Set before the lock is let go, so a second caller gets this task rather than starting
    // another worker.
    running_ = task;
    job = std::make_shared<Job>();
    // The job takes its own copies of the settings and the check, because the worker reads them
    // without mutex_ and possibly after the client is gone.
    job->settings = settings_;
    job->check = check_;
    job->task = task;
    job->owner = this;
    job_ = job;
    // The previous worker may still be running continuations that call back into this client and
    // need mutex_; joining it with the lock held would deadlock.
    lock.unlock();
    joinWorker();
  }
  // The thread captures the job and not the client, so a detached worker still has valid data to
  // work on.
  worker_ = std::thread([job] { runFetch(job); });
  return task;
}

void RemoteConfig::runFetch(std::shared_ptr<Job> job) {
  const Settings& settings = job->settings;
  std::string origin, path;
  // The result needs no check: fetch() split this same address under the lock in which it was
  // copied into the job.
  splitUrl(settings.url, origin, path);
  FetchOutcome outcome;
#ifdef __EMSCRIPTEN__
  {
    // The browser's fetch, waited for on this worker; the browser keeps to the deadline
    // and drops the request when the page closes.
    (void)origin;
    (void)path;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    attr.timeoutMSecs = static_cast<unsigned long>(settings.fetchDeadline.count());
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, settings.url.c_str());
    if (!fetch) {
      outcome.error = "the request failed: the browser refused it";
    } else {
      const int status = fetch->status;
      const uint64_t size = fetch->numBytes;
      std::string retryAfter;
      if (size_t n = emscripten_fetch_get_response_headers_length(fetch); n > 0 && n < 65536) {
        // One character more than the reported length leaves room for the terminating zero.
        std::string headers(n + 1, '\0');
        emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
        // Header names may come in any case, so the search uses a lowercased copy. It has the same
        // length, so positions found in it also fit the original.
        std::string lower = headers;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (size_t at = lower.find("retry-after:"); at != std::string::npos) {
          // 12 is the length of "retry-after:". From "Retry-After: 120" this takes " 120", whose
          // leading space retryAfterSeconds() strips.
          size_t from = at + 12, to = lower.find_first_of("\r\n", from);
          retryAfter = headers.substr(from, to == std::string::npos ? std::string::npos : to - from);
        }
      }
      if (status == 0) {
        outcome.error = "the request failed: no answer within " +
                        std::to_string(settings.fetchDeadline.count()) + " ms, or no network";
      } else if (size > settings.maxBodyBytes) {
        outcome.error =
            "the document is larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
      } else {
        outcome = classifyResponse(status, retryAfter, std::string(fetch->data, size),
                                   settings.maxBodyBytes);
      }
      // Closing frees the fetch's data, so the body was copied into a string before this.
      emscripten_fetch_close(fetch);
    }
  }
#else
  if (std::string missing; const CarparkHttpApi* http = httpTransport(missing)) {
    void* client = http->open(origin.c_str(), static_cast<long>(settings.connectTimeout.count()),
                              static_cast<long>(settings.readTimeout.count()));
    if (!client) {
      outcome.error = "the request failed: the address " + origin + " is not usable";
    } else {
      // The read time-out restarts with every byte, so a server sending one a second could
      // hold a fetch for minutes: a watchdog stops the request at the deadline, or at once
      // when the client is destroyed. stop() does nothing before the socket exists, so it
      // is repeated until the request has returned.
      const auto deadline = std::chrono::steady_clock::now() + settings.fetchDeadline;
      // Written by the watchdog under the job's mutex and read here after the watchdog is joined,
      // so the two do not race.
      bool pastDeadline = false;
      std::thread watchdog([&] {
        std::unique_lock lock(job->mutex);
        job->cv.wait_until(lock, deadline, [&] { return job->requestDone || job->cancelled; });
        // True when the wait ended by time alone. A cancelled job also goes on to the stop loop,
        // but is not reported as late.
        pastDeadline = !job->requestDone && !job->cancelled;
        while (!job->requestDone) {
          // The lock is let go around stop() so that the worker can set requestDone meanwhile.
          lock.unlock();
          http->stop(client);
          lock.lock();
          job->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return job->requestDone; });
        }
      });
      struct Received {
        size_t maxBodyBytes = 0;
        std::string body;
        bool tooLarge = false;
        int status = 0;
        std::string retryAfter;
      } received;
      received.maxBodyBytes = settings.maxBodyBytes;
      char reason[256] = "";
      // Blocks this thread until the request ends; the two callbacks fill `received` through the
      // context pointer, as plain C function pointers cannot capture it.
      const int answered = http->get(
          client, path.c_str(), &received,
          [](void* context, int status, const char* retryAfter) {
            auto& r = *static_cast<Received*>(context);
            r.status = status;
            r.retryAfter = retryAfter ? retryAfter : "";
            return 1;
          },
          [](void* context, const char* data, size_t n) {
            auto& r = *static_cast<Received*>(context);
            // Tested before appending, so the kept body stays within the limit: with a limit of
            // 65536 and 60000 bytes held, a piece of 8000 ends the request.
            if (r.body.size() + n > r.maxBodyBytes) {
              r.tooLarge = true;
              return 0;
            }
            r.body.append(data, n);
            return 1;
          },
          reason, sizeof reason);
      {
        std::lock_guard lock(job->mutex);
        // Set under the mutex so the watchdog cannot miss it between testing the flag and going to
        // sleep.
        job->requestDone = true;
      }
      job->cv.notify_all();
      // The watchdog calls stop() on the client and uses locals of this block by reference, so it
      // must have ended before the client is closed.
      watchdog.join();
      http->close(client);
      // The causes set on this side are tested first: stopping at the deadline or refusing a piece
      // also cuts the request short, and the module's own reason would hide why.
      if (pastDeadline) {
        outcome.error = "the fetch took longer than its deadline of " +
                        std::to_string(settings.fetchDeadline.count()) + " ms";
      } else if (received.tooLarge) {
        outcome.error =
            "the document is larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
      } else if (!answered) {
        outcome.error = std::string("the request failed: ") + reason;
      } else {
        outcome = classifyResponse(received.status, received.retryAfter, received.body,
                                   settings.maxBodyBytes);
      }
    }
  } else {
    outcome.error = "the request failed: " + missing;
  }
#endif
  // The check runs on the worker with neither mutex held. A non-empty answer turns the success
  // into an error, so the values fetched earlier stay in place.
  if (outcome.kind == FetchOutcome::Kind::Success && job->check) {
    if (std::string why = job->check(outcome.values); !why.empty()) {
      outcome.kind = FetchOutcome::Kind::Error;
      outcome.error = "the document was not used: " + why;
      outcome.values.clear();
    }
  }
  // Held until deliver() returns, so a destructor on another thread waits at this mutex and the
  // owner stays alive throughout the delivery.
  std::lock_guard lock(job->mutex);
  if (!job->owner) return;  // the client is gone and has finished the task itself
  // Set before delivering so the destructor will not finish the same task a second time as
  // cancelled.
  job->delivered = true;
  job->owner->deliver(std::move(outcome), job->task);
}

// Runs on the worker with the job's mutex held. The client's state is updated under mutex_, which
// is released before the task finishes, so continuations may call activate(), info() or fetch().
void RemoteConfig::deliver(FetchOutcome outcome, const std::shared_ptr<FetchTask>& task) {
  bool faulted = true;
  if (outcome.kind == FetchOutcome::Kind::Error)
    logInfo("Remote configuration: the fetch failed: " + outcome.error);
  {
    std::lock_guard lock(mutex_);
    running_.reset();
    switch (outcome.kind) {
      case FetchOutcome::Kind::Success:
        // Replaces a set that was fetched earlier but not yet activated.
        fetched_ = std::move(outcome.values);
        // The steady clock serves the cache rule, which must not shift when the system time is
        // changed; the wall-clock time below is for display and the saved file.
        lastSuccess_ = std::chrono::steady_clock::now();
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Invalid;
        info_.fetchTime = Clock::now();
        info_.lastError.clear();
        faulted = false;
        break;
      case FetchOutcome::Kind::Throttled: {
        const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(outcome.retryAfterSeconds));
        // The same wait is kept on two clocks: the steady one decides in fetch() when requests may
        // go out again, the wall clock tells callers the end time.
        throttledUntil_ = std::chrono::steady_clock::now() + wait;
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
        info_.lastError = "throttled";
        break;
      }
      case FetchOutcome::Kind::Error:
        // An error leaves fetched_ and lastSuccess_ alone, so earlier values can still be
        // activated and the cache keeps its age.
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        info_.lastError = outcome.error;
        break;
    }
  }
  task->finish(faulted, false);
}

// Makes the last fetched set live, replacing the active one whole, so keys absent from it fall
// back to defaults. Calling it again without a new fetch returns false. The values are live even
// if saving them then fails and false is returned.
bool RemoteConfig::activate() {
  std::map<std::string, std::string> values;
  Clock::time_point when;
  {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    values = std::move(*fetched_);
    fetched_.reset();
    when = info_.fetchTime;
    active_.clear();
    for (const auto& [k, v] : values) active_[k] = v;
  }
  // Saving happens outside mutex_: store() calls settings(), which locks it again, and a slow disk
  // would otherwise hold up getValue().
  return store(values, when);
}

bool RemoteConfig::store(const std::map<std::string, std::string>& values,
                         Clock::time_point fetchTime) {
  const std::filesystem::path file = settings().storageFile;
  // Without a storage file the values live in memory alone, which counts as success.
  if (file.empty()) return true;
  nlohmann::json doc;
  doc["fetchTime"] =
      std::chrono::duration_cast<std::chrono::seconds>(fetchTime.time_since_epoch()).count();
  doc["values"] = values;
  const std::string text = doc.dump(2);
  std::error_code ec;
  // An error here is not tested; a folder that could not be made shows up when the file fails to
  // open.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path tmp = file.string() + ".tmp";
  // Written beside the old file and renamed over it, so a crash leaves one or the other.
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f != nullptr;
  if (ok) ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  if (ok) ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  // The file is closed even after a failed write, and a failing close counts as a failed save.
  if (f && std::fclose(f) != 0) ok = false;
  if (ok) {
    std::filesystem::rename(tmp, file, ec);
    ok = !ec;
  }
  if (ok) {
    // The rename itself is durable only once the folder is.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    if (int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  if (!ok) {
    // The temporary file is dropped; a previously saved file keeps its content unless the rename
    // had already succeeded.
    std::filesystem::remove(tmp, ec);
    logError("RemoteConfig: the activated values could not be kept in " + file.string());
  }
  return ok;
}

// Reads what store() wrote. The values are gathered in a local map and put in place together, so a
// file refused halfway changes nothing.
void RemoteConfig::loadStored() {
  const std::filesystem::path file = settings().storageFile;
  if (file.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxStoredBytes) {
    logWarning("RemoteConfig: " + file.string() + " is unreadable or too large; using defaults");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json doc;
  std::string why;
  const bool parsed = parseJson(text, doc, why, JsonLimits{kMaxStoredBytes, kOutsideJsonDepth});
  if (!parsed || !doc.is_object() || !doc.contains("values") ||
      !doc["values"].is_object()) {
    logWarning("RemoteConfig: " + file.string() +
               " is not a saved set of values; using defaults (the file is left as it is)");
    return;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [k, v] : doc["values"].items()) {
    // store() writes text values, so one of another type means the file is not its work, and the
    // whole file is refused.
    if (!v.is_string()) {
      logWarning("RemoteConfig: " + file.string() +
                 " holds a value that is not text; using "
                 "defaults");
      return;
    }
    values[k] = v.get<std::string>();
  }
  std::lock_guard lock(mutex_);
  active_ = std::move(values);
  // A missing or non-integer time does not reject the values. The time is for information:
  // lastSuccess_ is not restored, so a stored set does not count as a fresh cache.
  if (doc.contains("fetchTime") && doc["fetchTime"].is_number_integer())
    info_.fetchTime = Clock::time_point(std::chrono::seconds(doc["fetchTime"].get<int64_t>()));
}

}  // namespace platform::remote
