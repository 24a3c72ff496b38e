#include "game/UiAuditRun.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManagerWrapper.h"
#include "ads/AdsScreen.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OverlayContext.h"

namespace carpark {

void bringUpAdsBefore(platform::Engine& engine, const std::string& scene) {
  const auto& list = engine.buildList();
  if (AdsManagerWrapper::Instance || list.empty() || scene == list.front()) return;
  if (!engine.loadSceneNow(list.front())) return;
  engine.frame();
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance;
  if (!ads) return;
  ads->initialize(true);
  ads->ShowBanner(platform::ads::AdPosition::Top, ads->adaptiveSize);
  auto& network = platform::ads::MobileAds::of(engine);
  for (int f = 0; f < 300 && network.banners().empty(); ++f) engine.frame();
}

platform::AuditReport auditScreen(platform::Engine& engine) {
  const platform::Vec2 size = platform::Screen::of(engine).size();
  std::vector<platform::AuditBox> banners;
  for (const auto& b : platform::ads::MobileAds::of(engine).banners())
    banners.push_back({b.rect.x, b.rect.y, b.rect.width, b.rect.height});
  // The overlay labels are drawn again into a scratch list, only to see where they land.
  platform::DrawList2D scratch;
  std::vector<platform::OverlayLabelRecord> labels;
  platform::OverlayContext overlay{scratch, size, &labels};
  engine.activeScene().forEachActive([&](platform::Component& c) { c.onOverlay(overlay); });
  // The ads layer draws its banners as a canvas of its own: they are the banners, not
  // something under them.
  platform::AuditRules rules;
  for (AdsScreen* ads : engine.activeScene().findComponents<AdsScreen>())
    for (const platform::SceneObject* child : ads->object().children())
      if (child->getComponent<platform::Canvas>()) rules.leaveOut.push_back(child);
  return platform::auditUi(engine.activeScene(), size, banners, labels, rules);
}

nlohmann::json runUiAudit(platform::Engine& engine, const std::vector<double>& inputTimes,
                          double settleSeconds) {
  const double step = platform::Time::kHeadlessFrameStep;
  auto runUntil = [&](double seconds) {
    while (engine.time().realTime() + step * 0.5 < seconds && !engine.quitRequested())
      engine.frame();
  };
  nlohmann::json findings = nlohmann::json::array();
  nlohmann::json snapshots = nlohmann::json::array();
  nlohmann::json last;
  auto snapshot = [&]() {
    const platform::AuditReport report = auditScreen(engine);
    nlohmann::json j = platform::toJson(report);
    const double at = std::round(engine.time().realTime() * 100.0) / 100.0;
    const std::string scene = engine.activeScene().name();
    for (auto& f : j["findings"]) {
      f["at"] = at;
      f["scene"] = scene;
      findings.push_back(f);
    }
    snapshots.push_back({{"at", at},
                         {"scene", scene},
                         {"elements", j["elements"].size()},
                         {"findings", j["findings"].size()}});
    last = std::move(j);
  };
  // Script times count from the first frame after this point (see restartClock), which
  // starts one step after now.
  const double start = engine.time().realTime();
  // The scene's first frames: up to the settling time, or to just before the first input.
  const double first = inputTimes.empty() ? settleSeconds
                                          : std::min(settleSeconds, inputTimes.front() - step);
  runUntil(start + first);
  snapshot();
  for (size_t i = 0; i < inputTimes.size(); ++i) {
    // Just before the next event, so presses and the screens they open are each seen.
    const double until = i + 1 < inputTimes.size() ? start + inputTimes[i + 1] - step
                                                   : start + inputTimes[i] + settleSeconds;
    if (until <= engine.time().realTime()) continue;
    runUntil(until);
    snapshot();
  }
  const platform::Vec2 size = platform::Screen::of(engine).size();
  return {{"scene", engine.activeScene().name()},
          {"window", {static_cast<int>(size.x), static_cast<int>(size.y)}},
          {"elements", last["elements"]},
          {"findings", findings},
          {"banners", last["banners"]},
          {"snapshots", snapshots}};
}

}  // namespace carpark
