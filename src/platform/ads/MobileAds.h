// The ads-layer stand-in: the one object through which the game initializes the ads layer,
// sets the global request configuration and the mediation adapter's consent, and through
// which every ad object (FullScreenAds.h, BannerView.h) loads and shows. Loads are answered
// by the test network (TestNetwork.h) after its delay, on the engine's real-time clock.
//
// Threads: every callback and event reaches the game on the main thread. Outcomes and
// events go into a queue that the module drains at the start of each frame (the event step,
// before any component's onStart or onFrame); post() may be called from any thread. Events
// raised while the queue drains wait for the next frame. The one exception is a request
// the ads layer rejects at once (an empty identifier, a "reject" unit): its failure is
// reported inside the load call, as a real ads layer may do.
//
// Screen: a full-screen ad on show is `fullScreen()`; loaded banners are `banners()`. In
// an interactive run (a window) the player closes the full-screen ad (closeFullScreen);
// otherwise it closes itself after the test network's showSeconds. A rewarded ad rewards
// only once it has been on screen for rewardSeconds.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/BannerLayout.h"
#include "platform/ads/TestNetwork.h"
#include "platform/core/Engine.h"

namespace platform::ads {

/// Why a load failed. Codes: 0 internal, 1 invalid request, 2 network error (a timeout), 3
/// no fill.
struct AdError {
  int code = 0;
  std::string message;
};

/// A request: plain, or asking for non-personalised ads (no consent).
struct AdRequest {
  bool nonPersonalized = false;
};

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
};

/// Adapter name and state (0 not ready, 1 ready), in the order the adapters report.
using AdapterStatusMap = std::vector<std::pair<std::string, int>>;

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };
const char* formatName(AdFormat format);

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

/// The full-screen ad on show.
struct FullScreenAdView {
  uint64_t id = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  /// Real time it opened (seconds of the engine's clock).
  double openedAt = 0;
  /// Seconds to watch before the reward (0: not a rewarded ad).
  double rewardSeconds = 0;
  bool rewarded = false;
};

/// A banner on screen.
struct BannerOnScreen {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
  BannerRect rect;
};

/// One load request as the test network saw it (for tests and the diagnostic log).
struct LoadRecord {
  AdFormat format;
  std::string adUnitId;
  bool nonPersonalized;
  double at;
};

namespace detail {
struct Core;
}

class MobileAds : public EngineModule {
 public:
  struct Settings {
    /// A player closes full-screen ads (a window); otherwise they close by themselves.
    bool interactive = false;
    /// The test-network file; empty: the built-in defaults (every unit fills in 1 s).
    std::filesystem::path testNetworkFile;
  };

  /// The engine's ads layer, installed on first use: not interactive, with the default
  /// test-network file of the assets folder.
  static MobileAds& of(Engine& engine);
  /// The default test-network file: assets/ads/TestNetwork.json.
  static std::filesystem::path defaultTestNetworkFile();

  explicit MobileAds(Engine& engine);
  ~MobileAds() override;

  /// Applies settings; a test-network file that cannot be read is logged and the built-in
  /// defaults are used. Returns false in that case.
  bool configure(const Settings& settings);
  void setTestNetwork(TestNetwork network);
  const TestNetwork& testNetwork() const;
  void setInteractive(bool interactive);
  bool interactive() const;

  /// Starts initialization; `onComplete` runs on the main thread after initSeconds with the
  /// adapters' states. Every call is answered once.
  void initialize(std::function<void(const AdapterStatusMap&)> onComplete);
  int initializeCount() const;
  void setRequestConfiguration(RequestConfiguration configuration);
  /// The installed global request configuration, if any was set.
  const std::optional<RequestConfiguration>& requestConfiguration() const;

  /// The mediation adapter's consent switch.
  void setMediationConsent(bool consent);
  /// What the adapter was last told; nullopt before the first call.
  std::optional<bool> mediationConsent() const;
  int mediationConsentCalls() const;

  const std::optional<FullScreenAdView>& fullScreen() const;
  std::vector<BannerOnScreen> banners() const;
  /// When the last full-screen ad went off the screen (seconds of now()); nullopt before.
  std::optional<double> lastFullScreenClose() const;
  /// The player closes the full-screen ad (a rewarded one before its time rewards nothing).
  void closeFullScreen();
  /// Every load request so far, oldest first (at most the last 1000).
  const std::deque<LoadRecord>& loads() const;

  /// Runs `event` on the main thread at the start of the next frame. Any thread.
  void post(std::function<void()> event);
  /// Seconds of the engine's real-time clock.
  double now() const;

  void beginFrame(Engine& engine) override;

  /// Internal: shared with the ad objects, which outlive neither the engine nor this.
  const std::shared_ptr<detail::Core>& core() const { return core_; }

 private:
  std::shared_ptr<detail::Core> core_;
};

}  // namespace platform::ads
