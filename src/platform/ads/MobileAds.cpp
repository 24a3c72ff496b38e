/*
 * Answers ad loads from a test network and keeps the single full-screen ad slot, using two lists
 * in a shared Core: a mutex-guarded queue of events and an unguarded list of timers. Load
 * outcomes, rewards, automatic closes and the answer to initialize are timers, while the opened
 * and closed events go through the queue. beginFrame drains both lists once per frame, and that is
 * where their callbacks run. Apart from post, these methods touch Core without a lock and belong
 * on the main thread.
 */
#include "platform/ads/MobileAds.h"

#include <algorithm>

#include "platform/ads/AdsCore.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Log.h"
#include "platform/data/AssetsLocation.h"
#include "platform/render/Screen.h"

namespace platform::ads {

const char* formatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded interstitial";
    case AdFormat::AppOpen:
      return "app open";
    case AdFormat::Banner:
      return "banner";
  }
  return "ad";
}

namespace detail {

std::shared_ptr<Core> coreOf(MobileAds& ads) {
  return ads.core();
}

double Core::now() const {
  // Timers need a clock that keeps moving while present holds the game's time, or an ad could
  // never reach its reward or its automatic close.
  return engine->time().realTime();
}

// A negative delay counts as zero, and even a zero delay waits for a drain. timerSeq numbers the
// timers so that equal due times fire in the order they were added. No lock is taken here.
void Core::after(double seconds, std::function<void()> fire) {
  timers.push_back({now() + std::max(0.0, seconds), ++timerSeq, std::move(fire)});
}

void Core::post(std::function<void()> event) {
  std::lock_guard lock(queueMutex);
  queue.push_back(std::move(event));
}

void Core::drain() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(queueMutex);
    // Swapping under the lock lets the events run without it, so an event may itself call post
    // without deadlock; what it posts waits for the next drain.
    due.swap(queue);
  }
  const double t = now() + 1e-9;
  std::vector<Timer> ready;
  // Due timers are moved out of the list before any of them fires, because a callback may call
  // after, and growing the vector would invalidate iterators into it.
  auto split = std::stable_partition(timers.begin(), timers.end(),
                                     [t](const Timer& tm) { return tm.due > t; });
  ready.assign(std::make_move_iterator(split), std::make_move_iterator(timers.end()));
  timers.erase(split, timers.end());
  std::sort(ready.begin(), ready.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // Queued events go before timers. With rewardSeconds at 0, an ad's opened event and its reward
  // are due in the same drain, and this order still reports the opening first.
  for (auto& e : due) e();
  for (auto& tm : ready) tm.fire();
}

// A returned error means the request was refused at once and deliver will not run; nullopt means
// deliver runs later from a timer. For example, a unit that fails after 0.2 s, asked for at 10.0,
// delivers code 3 in the first drain at or after 10.2.
std::optional<AdError> Core::startLoad(AdFormat format, const std::string& adUnitId,
                                       const AdRequest& request,
                                       std::function<void(std::optional<AdError>)> deliver) {
  // Recorded before the checks, so refused requests appear in the log too.
  loads.push_back({format, adUnitId, request.nonPersonalized, now()});
  if (loads.size() > 1000) loads.pop_front();
  if (adUnitId.empty()) return AdError{1, "Invalid request: the ad unit identifier is empty"};
  const UnitBehaviour b = network.behaviourFor(adUnitId);
  switch (b.outcome) {
    case Outcome::Reject:
      return AdError{1, "Invalid request: ad unit '" + adUnitId + "' is not known"};
    case Outcome::Fill:
      after(b.after, [deliver] { deliver(std::nullopt); });
      break;
    case Outcome::Fail:
      after(b.after, [deliver] { deliver(AdError{3, "No fill"}); });
      break;
    case Outcome::Timeout:
      after(b.after, [deliver] { deliver(AdError{2, "Network error: the request timed out"}); });
      break;
  }
  return std::nullopt;
}

// Takes the full-screen slot, or returns false without running any callback when it is occupied.
// The opened event is posted, so it reaches the caller after this returns.
bool Core::present(AdFormat format, const std::string& adUnitId, bool rewarded,
                   std::function<void()> onOpened, std::function<void(const Reward&)> onReward,
                   std::function<void()> onClosed) {
  if (presentation) {
    logWarning(std::string("ads: a ") + formatName(format) +
               " ad cannot show while another full-screen ad is up");
    return false;
  }
  Presentation p;
  p.view.id = ++nextPresentation;
  p.view.format = format;
  p.view.adUnitId = adUnitId;
  p.view.openedAt = now();
  p.view.rewardSeconds = rewarded ? network.rewardSeconds : 0.0;
  p.onReward = std::move(onReward);
  p.onClosed = std::move(onClosed);
  // The timers below cannot be cancelled, so each carries this id and does nothing if the slot is
  // empty or holds another ad by then. If a rewarded ad is closed after 2 s and another opens at 3
  // s, the first one's reward timer at 5 s must not reward the second.
  const uint64_t id = p.view.id;
  presentation = std::move(p);
  // fullScreen() hands out this copy, not the presentation with its callbacks, so it must be
  // refreshed whenever the view changes.
  fullScreenView = presentation->view;
  // The ad covers the game: its clock and its sounds wait until the ad closes, or a level's
  // countdown would run out under an ad the player cannot look away from.
  engine->time().setHeld(true);
  if (onOpened) post(std::move(onOpened));
  if (rewarded)
    after(network.rewardSeconds, [this, id] {
      if (!presentation || presentation->view.id != id || presentation->view.rewarded) return;
      presentation->view.rewarded = true;
      fullScreenView = presentation->view;
      if (presentation->onReward) presentation->onReward(Reward{});
    });
  if (!interactive) {
    // A rewarded ad has to outlast its reward time. With showSeconds 4 and rewardSeconds 5 it
    // stays max(4, 5.1) = 5.1 s, so the reward timer sorts ahead of the close even if both fall
    // into one late drain.
    const double stay =
        rewarded ? std::max(network.showSeconds, network.rewardSeconds + 0.1) : network.showSeconds;
    after(stay, [this, id] { close(id); });
  }
  return true;
}

// An id of 0 closes whichever ad is up; another id closes only that presentation, so a leftover
// timer cannot take down a later ad. With silent set, the closed event is dropped.
void Core::close(uint64_t id, bool silent) {
  if (!presentation || (id != 0 && presentation->view.id != id)) return;
  // Taken out first, since the reset below destroys the presentation and its callbacks.
  std::function<void()> closed = std::move(presentation->onClosed);
  presentation.reset();
  fullScreenView.reset();
  lastClosedAt = now();
  engine->time().setHeld(false);
  if (!silent && closed) post(std::move(closed));
}

}  // namespace detail

// The result of configure can be ignored here: on an unreadable file it has already installed the
// built-in defaults, so the module works either way.
MobileAds& MobileAds::of(Engine& engine) {
  if (auto* m = engine.findModule<MobileAds>()) return *m;
  auto module = std::make_unique<MobileAds>(engine);
  MobileAds& ref = *module;
  engine.addModule(std::move(module));
  Settings settings;
  settings.testNetworkFile = defaultTestNetworkFile();
  ref.configure(settings);
  return ref;
}

std::filesystem::path MobileAds::defaultTestNetworkFile() {
  return platform::assetsDir() / "ads" / "TestNetwork.json";
}

MobileAds::MobileAds(Engine& engine) : core_(std::make_shared<detail::Core>(engine)) {}

MobileAds::~MobileAds() {
  // Ad objects may outlive the module inside a component's last steps; what they still
  // hold must not run any more.
  std::lock_guard lock(core_->queueMutex);
  core_->queue.clear();
  core_->timers.clear();
}

// The interactive setting is applied even when the file fails and false is returned.
bool MobileAds::configure(const Settings& settings) {
  core_->interactive = settings.interactive;
  if (settings.testNetworkFile.empty()) {
    core_->network = TestNetwork{};
    return true;
  }
  std::string error;
  auto net = TestNetwork::load(settings.testNetworkFile, error);
  if (!net) {
    logError("ads: " + error + "; every ad unit fills after 1 s instead");
    core_->network = TestNetwork{};
    return false;
  }
  core_->network = std::move(*net);
  return true;
}

void MobileAds::setTestNetwork(TestNetwork network) {
  core_->network = std::move(network);
}
const TestNetwork& MobileAds::testNetwork() const {
  return core_->network;
}
// present reads this when an ad opens, so an ad already up keeps the automatic close it was given,
// or goes on without one.
void MobileAds::setInteractive(bool interactive) {
  core_->interactive = interactive;
}
bool MobileAds::interactive() const {
  return core_->interactive;
}

void MobileAds::initialize(std::function<void(const AdapterStatusMap&)> onComplete) {
  ++core_->initializeCount;
  // Copied now, so replacing the test network before the timer fires does not change this answer.
  AdapterStatusMap status = core_->network.adapters;
  core_->after(core_->network.initSeconds, [onComplete = std::move(onComplete), status] {
    if (onComplete) onComplete(status);
  });
}

int MobileAds::initializeCount() const {
  return core_->initializeCount;
}

void MobileAds::setRequestConfiguration(RequestConfiguration configuration) {
  core_->configuration = std::move(configuration);
}

const std::optional<RequestConfiguration>& MobileAds::requestConfiguration() const {
  return core_->configuration;
}

void MobileAds::setMediationConsent(bool consent) {
  core_->consent = consent;
  ++core_->consentCalls;
}

std::optional<bool> MobileAds::mediationConsent() const {
  return core_->consent;
}
int MobileAds::mediationConsentCalls() const {
  return core_->consentCalls;
}

const std::optional<FullScreenAdView>& MobileAds::fullScreen() const {
  return core_->fullScreenView;
}

// Also drops entries for destroyed banners from the shared list; hidden ones stay listed but are
// left out of the result. Rectangles are worked out anew from the current screen size on each
// call.
std::vector<BannerOnScreen> MobileAds::banners() const {
  std::vector<BannerOnScreen> out;
  const Screen& screen = Screen::of(*core_->engine);
  auto& list = core_->banners;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }),
             list.end());
  for (const auto& w : list) {
    auto b = w.lock();
    if (!b || !b->isVisible()) continue;
    out.push_back({b->adUnitId(), b->size(), b->position(),
                   bannerRect(b->position(), b->size(), screen.width, screen.height)});
  }
  return out;
}

std::optional<double> MobileAds::lastFullScreenClose() const {
  return core_->lastClosedAt;
}

void MobileAds::closeFullScreen() {
  core_->close(0);
}

const std::deque<LoadRecord>& MobileAds::loads() const {
  return core_->loads;
}

void MobileAds::post(std::function<void()> event) {
  core_->post(std::move(event));
}

double MobileAds::now() const {
  return core_->now();
}

void MobileAds::beginFrame(Engine&) {
  core_->drain();
}

}  // namespace platform::ads
