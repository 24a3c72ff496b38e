// Inside the ads-layer stand-in: the clock, the timers and the main-thread queue, the
// screen, and the record of requests. Shared by MobileAds and the ad objects; not for
// the game.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"

namespace platform::ads {
class BannerView;
}

namespace platform::ads::detail {

struct Presentation {
  FullScreenAdView view;
  std::function<void(const Reward&)> onReward;
  std::function<void()> onClosed;
};

struct Core {
  explicit Core(Engine& e) : engine(&e) {}

  Engine* engine;
  TestNetwork network;
  bool interactive = false;

  std::mutex queueMutex;
  std::vector<std::function<void()>> queue;
  struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> fire;
  };
  std::vector<Timer> timers;
  uint64_t timerSeq = 0;

  int initializeCount = 0;
  std::optional<RequestConfiguration> configuration;
  std::optional<bool> consent;
  int consentCalls = 0;

  std::optional<Presentation> presentation;
  std::optional<FullScreenAdView> fullScreenView;
  /// Real time the last full-screen ad went off the screen.
  std::optional<double> lastClosedAt;
  uint64_t nextPresentation = 0;
  std::vector<std::weak_ptr<BannerView>> banners;
  std::deque<LoadRecord> loads;

  double now() const;
  /// Runs `fire` on the main thread once `seconds` of real time have passed.
  void after(double seconds, std::function<void()> fire);
  void post(std::function<void()> event);
  /// Runs what is due: posted events first, then timers in the order they fall due.
  void drain();

  /// Records a load and schedules its outcome; `deliver` gets nullopt (filled) or the
  /// error. A request rejected at once returns its error and `deliver` is never called.
  std::optional<AdError> startLoad(AdFormat format, const std::string& adUnitId,
                                   const AdRequest& request,
                                   std::function<void(std::optional<AdError>)> deliver);
  /// Puts a full-screen ad on screen; false when one is already up. `onOpened` is posted.
  bool present(AdFormat format, const std::string& adUnitId, bool rewarded,
               std::function<void()> onOpened, std::function<void(const Reward&)> onReward,
               std::function<void()> onClosed);
  /// Takes the ad with `id` off the screen (0: whatever is up); its closed handler is
  /// posted unless `silent`.
  void close(uint64_t id, bool silent = false);
};

/// The core of an engine's ads layer.
std::shared_ptr<Core> coreOf(MobileAds& ads);

}  // namespace platform::ads::detail
