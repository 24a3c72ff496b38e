/*
 * Gives the game typed settings from the remote-config client, with fixed answers until iniliaze
 * has run. iniliaze registers the defaults and the document check, starts a fetch and then sets
 * is_initialized, which the typed accessors test before they touch the client. The fetch ends in
 * FetchComplete on a worker thread, where a success is activated. One component is shared through
 * Instance, and the static Time1ForAds outlives it.
 */
#include "ads/RemoteValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "ads/AdsUnitModel.h"
#include "platform/core/Log.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace carpark {

RemoteValues* RemoteValues::Instance = nullptr;
std::optional<double> RemoteValues::Time1ForAds;

namespace {
// Prints up to six significant digits without trailing zeros: 60 gives 60, where std::to_string
// would give 60.000000.
std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

bool isFlag(std::string t) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"true", "false", "1", "0", "yes", "no", "on", "off"})
    if (t == word) return true;
  return false;
}

bool isNumber(const std::string& t) {
  double v = 0;
  return platform::parseDouble(t, v);
}
}  // namespace

// Absent keys pass and unknown keys are ignored. The first fault found is returned, such as
// "FloorID" has the wrong shape (not true or false).
std::string remoteDocumentFault(const std::map<std::string, std::string>& values) {
  auto wrong = [](const std::string& key, const std::string& why) {
    return "\"" + key + "\" has the wrong shape (" + why + ")";
  };
  for (const char* key : {"FloorID", "OpenAd"})
    if (auto it = values.find(key); it != values.end() && !isFlag(it->second))
      return wrong(key, "not true or false");
  for (const char* key : {"AdDelay", "ModeNumberPos"})
    if (auto it = values.find(key); it != values.end() && !isNumber(it->second))
      return wrong(key, "not a number");
  if (auto it = values.find("AdIds"); it != values.end())
    if (std::string fault = AdsUnitModel::shapeFault(it->second); !fault.empty())
      return wrong("AdIds", fault);
  return {};
}

void RemoteValues::onCreate() {
  if (Instance && Instance != this) {
    // The first one keeps the fetched values and the fetch in flight.
    scene().destroy(object());
    return;
  }
  Instance = this;
  // keepAcrossLoads is given the topmost parent, so the whole tree this object sits in is kept
  // with it.
  platform::SceneObject* root = &object();
  while (root->parent()) root = root->parent();
  scene().keepAcrossLoads(*root);
}

void RemoteValues::onStart() {
  if (initializeOnStart) iniliaze();
}

void RemoteValues::onDestroy() {
  // A duplicate removed in onCreate must not clear the pointer to the first instance.
  if (Instance == this) Instance = nullptr;
}

platform::remote::RemoteConfig& RemoteValues::client() {
  return platform::remote::RemoteConfig::of(engine());
}

void RemoteValues::log(const std::string& msg) {
  platform::logInfo("RemoteConfig::" + msg);
}

void RemoteValues::iniliaze() {
  if (is_initialized) return;
  // AdIds must be filled in before this call, since its text at this moment becomes the default.
  client().setDefaults({{"FloorID", true},
                        {"OpenAd", true},
                        {"AdDelay", int64_t{60}},
                        {"AdIds", AdIds},
                        {"ModeNumberPos", int64_t{0}}});
  // Set before the fetch starts, so that the check is in place for the document it brings.
  client().setDocumentCheck(remoteDocumentFault);
  FetchDataAsync();
  // Only now: the accessors read the client, which holds the defaults from here on.
  is_initialized = true;
}

std::shared_ptr<platform::remote::FetchTask> RemoteValues::FetchDataAsync() {
  log("Fetching data...");
  platform::remote::RemoteConfig* c = &client();
  auto task = c->fetch(std::chrono::minutes(1));
  // Captures the client, not this: the component may be destroyed before the fetch ends.
  task->continueWith([c](const platform::remote::FetchTask& t) { FetchComplete(t, *c); });
  return task;
}

void RemoteValues::FetchComplete(const platform::remote::FetchTask& task,
                                 platform::remote::RemoteConfig& client) {
  using platform::remote::FetchFailureReason;
  using platform::remote::LastFetchStatus;
  if (task.isCanceled())
    log("Fetch canceled.");
  else if (task.isFaulted())
    log("Fetch encountered an error.");
  else
    log("Fetch completed successfully!");
  // The task's outcome above is only logged; what happens next depends on the client's own status.
  const platform::remote::FetchInfo info = client.info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending:
      log("Latest Fetch call still pending.");
      return;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        log("Fetch throttled until " + platform::remote::formatDateTime(info.throttledEndTime));
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        log("Fetch failed for unknown reason");
      return;
    case LastFetchStatus::Success:
      client.activate();
      log("Remote data loaded and ready (last fetch time " +
          platform::remote::formatDateTime(info.fetchTime) + ").");
      return;
  }
}

platform::remote::ConfigValue RemoteValues::getRemoteValue(const std::string& key) {
  // Read once: the logged value is the value returned, even if a fetch activates between.
  platform::remote::ConfigValue v = client().getValue(key);
  log("Getting Remote Value for Key: " + key + " Value:" + v.stringValue());
  return v;
}

// The fallback equals the default registered in iniliaze, so change both together; the same goes
// for isOpenAdEnabled, ReturnAdIds and ModeNumberPos.
bool RemoteValues::isFloorIDEnabled() {
  return is_initialized ? getRemoteValue("FloorID").booleanValue() : true;
}

bool RemoteValues::isOpenAdEnabled() {
  return is_initialized ? getRemoteValue("OpenAd").booleanValue() : true;
}

std::string RemoteValues::ReturnAdIds() {
  return is_initialized ? getRemoteValue("AdIds").stringValue() : AdIds;
}

double RemoteValues::ModeNumberPos() {
  return is_initialized ? getRemoteValue("ModeNumberPos").doubleValue() : 0.0;
}

// A true answer also restarts the wait. With a delay of 60, exactly 60 seconds passed gives false
// and 60.5 gives true, and a second call right after that gives false. Before iniliaze the answer
// is false.
bool RemoteValues::isDealayCompleteForAds() {
  if (!is_initialized) return false;
  const double now = time().realTime();
  // With no earlier time recorded, infinity exceeds any finite delay, so the first call is not
  // held back.
  const double passed = Time1ForAds ? now - *Time1ForAds : std::numeric_limits<double>::infinity();
  const double delay = getRemoteValue("AdDelay").doubleValue();
  log("Value for Ad Delay is:" + number(delay));
  log("Value for SecondsPassed is: " + number(passed));
  if (passed > delay) {
    setTime1ForAds();
    return true;
  }
  return false;
}

void RemoteValues::setTime1ForAds() {
  Time1ForAds = time().realTime();
}

}  // namespace carpark
