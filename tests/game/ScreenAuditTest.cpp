// Every screen of every scene at five phone sizes, from 800x480 to 2400x1080 (5:3, 16:9,
// 18:9, 19.5:9, 20:9), as a player meets it with the top banner up: no text on another,
// none across a control it is not part of, nothing off the screen or under a banner, no
// text too small to read. A screen is the scene as it starts and every panel its buttons
// open, up to four presses deep; a level adds its complete and failed panels.
//
// The layout of a screen depends only on the screen's size, so each screen is reached
// once and audited at every size after a frame there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "game/UiAuditRun.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/RewardedInterPanel.h"
#include "level/ParkingManager.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "support/TempDir.h"
#include "support/World.h"

namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{800, 480}, {1280, 720}, {1440, 720}, {2340, 1080}, {2400, 1080}};
constexpr int kMaxPresses = 4;
// Enough for every menu's panels; a scene that needs more has grown a maze.
constexpr size_t kMaxScreens = 120;

// Steps that are not a button: what ends a level attempt.
const std::string kPark = "!park";
const std::string kFail = "!fail";

class ScreenAudit : public ::testing::TestWithParam<std::string> {
 protected:
  ScreenAudit() {
    carpark::GameConfig config;
    config.dataDir = dir_.path() / "data";
    config.headless = true;
    carpark::setupEngine(engine(), config);
  }

  platform::Engine& engine() { return world_.engine(); }

  void setSize(const Size& s) {
    auto& screen = platform::Screen::of(engine());
    screen.width = s.width;
    screen.height = s.height;
  }

  // Audits the screen as it stands at every size, noting each finding under `where`.
  void auditAllSizes(const std::string& where) {
    for (const Size& size : kSizes) {
      setSize(size);
      engine().frame();
      const platform::AuditReport report = carpark::auditScreen(engine());
      for (const platform::AuditFinding& f : report.findings)
        faults_.push_back(where + " at " + std::to_string(size.width) + "x" +
                          std::to_string(size.height) + ": " + platform::describe(report, f));
    }
    setSize(kSizes[1]);
  }

  // Closes what the ads put over a screen, as a player would: a full-screen ad by its close
  // button, the rewarded offer by "no thanks" (audited the first time it shows).
  void dismissAds(const std::string& where) {
    auto& ads = platform::ads::MobileAds::of(engine());
    for (int i = 0; i < 3; ++i) {
      if (ads.fullScreen()) {
        ads.closeFullScreen();
        engine().runSeconds(0.5);
        continue;
      }
      carpark::AdsManagerWrapper* facade = carpark::AdsManagerWrapper::Instance;
      carpark::RewardedInterPanel* offer = facade ? facade->RewardPanel.get() : nullptr;
      if (!offer || !offer->object().activeInHierarchy()) return;
      if (!offerAudited_) {
        offerAudited_ = true;
        auditAllSizes(where + " > reward offer");
      }
      for (platform::Button* b : offer->object().getComponentsInChildren<platform::Button>())
        if (b->object().name() == "NoThanks") b->click();
      engine().runSeconds(0.5);
    }
  }

  bool anyButtonShows() {
    const platform::AuditReport r = carpark::auditScreen(engine());
    return std::any_of(r.elements.begin(), r.elements.end(),
                       [](const platform::AuditElement& e) { return e.control == "Button"; });
  }

  // Loads the scene afresh and replays `steps`; false when a step cannot be taken or the
  // game leaves the scene.
  bool reach(const std::string& scene, const std::vector<std::string>& steps) {
    setSize(kSizes[1]);
    // A medium banner that an earlier walk left up (its panel was never closed) goes.
    if (carpark::AdsManagerWrapper* ads = carpark::AdsManagerWrapper::Instance)
      ads->HideRectBanner();
    if (!engine().loadSceneNow(scene)) return false;
    // Past the level's start fade too.
    engine().runSeconds(3.5);
    std::string where = scene;
    dismissAds(where);
    for (const std::string& step : steps) {
      where += " > " + step;
      if (step == kPark || step == kFail) {
        carpark::ParkingManager* m = carpark::ParkingManager::instance.get();
        if (!m) return false;
        if (step == kFail) {
          m->TimeFailed();
          engine().runSeconds(2.0);
        } else {
          m->t0 = m->t1 = m->t2 = m->t3 = m->tFront = m->tBack = true;
          // The success check takes 4 s, the complete panel follows 9.5 s after the sign.
          engine().runSeconds(15.0);
        }
      } else {
        // A loading screen may still stand before the button's menu.
        if (gone_.count(step)) continue;
        platform::SceneObject* o = engine().activeScene().find(step);
        for (int i = 0; i < 14 && !o; ++i) {
          engine().runSeconds(0.5);
          o = engine().activeScene().find(step);
        }
        auto* button = o ? o->getComponent<platform::Button>() : nullptr;
        // A one-time panel (a notice once accepted) does not come back on the next visit:
        // its step is already taken.
        if (!button) {
          gone_.insert(step);
          continue;
        }
        if (!button->isInteractable()) {
          if (std::getenv("SCREEN_AUDIT_DEBUG"))
            std::fprintf(stderr, "cannot press %s\n", where.c_str());
          return false;
        }
        button->click();
        // Long enough for a banner the press asks for to load and show.
        engine().runSeconds(1.5);
        // A loading screen stands for a few seconds before the next menu: it is a screen
        // of its own.
        if (!anyButtonShows() && waitingAudited_.insert(where).second)
          auditAllSizes(where + " (waiting)");
        for (int i = 0; i < 12 && !anyButtonShows() && engine().activeScene().name() == scene;
             ++i)
          engine().runSeconds(0.5);
      }
      dismissAds(where);
      if (engine().quitRequested()) {
        engine().cancelQuit();
        return false;
      }
      if (engine().activeScene().name() != scene) {
        if (std::getenv("SCREEN_AUDIT_DEBUG"))
          std::fprintf(stderr, "left at %s for %s\n", where.c_str(),
                       engine().activeScene().name().c_str());
        return false;
      }
    }
    return true;
  }

  std::vector<std::string> faults_;
  bool offerAudited_ = false;
  std::set<std::string> waitingAudited_;
  std::set<std::string> gone_;
  testsupport::TempDir dir_;
  testsupport::World world_;
};

TEST_P(ScreenAudit, EveryScreenFitsEveryPhone) {
  const std::string scene = GetParam();
  carpark::bringUpAdsBefore(engine(), scene);
  std::deque<std::vector<std::string>> queue{{}};
  if (scene == "Day_Car" || scene == "Scene2") {
    queue.push_back({kPark});
    queue.push_back({kFail});
  }
  std::set<std::string> seen;
  const std::vector<std::string>& faults = faults_;
  size_t screens = 0;
  std::vector<std::string> visited;
  while (!queue.empty() && screens < kMaxScreens) {
    const std::vector<std::string> steps = queue.front();
    queue.pop_front();
    if (!reach(scene, steps)) continue;
    std::string where = scene;
    for (const std::string& s : steps) where += " > " + s;
    // A screen is known by what it shows; its ways on are the buttons a player can press:
    // seen, and the first thing a finger meets at their middle.
    const platform::AuditReport here = carpark::auditScreen(engine());
    std::vector<std::string> buttons;
    const platform::Vec2 screen = platform::Screen::of(engine()).size();
    auto& events = engine().activeScene().service<platform::EventSystem>();
    for (const platform::AuditElement& e : here.elements) {
      if (e.control != "Button") continue;
      const platform::Vec2 middle{e.box.x + e.box.width * 0.5f,
                                  screen.y - (e.box.y + e.box.height * 0.5f)};
      const platform::SceneObject* hit = events.raycast(middle, screen);
      const platform::SceneObject* button = engine().activeScene().find(e.path);
      while (hit && hit != button) hit = hit->parent();
      if (hit) buttons.push_back(e.path);
      if (std::getenv("SCREEN_AUDIT_DEBUG"))
        std::fprintf(stderr, "%s: %s hit %s\n", where.c_str(), e.path.c_str(),
                     hit ? "yes" : (events.raycast(middle, screen) ? events.raycast(middle, screen)->path().c_str() : "none"));
    }
    std::sort(buttons.begin(), buttons.end());
    std::set<std::string> shown;
    for (const platform::AuditElement& e : here.elements) shown.insert(e.path);
    std::string signature;
    for (const std::string& p : shown) signature += p + "\n";
    if (!seen.insert(signature).second) continue;
    ++screens;
    visited.push_back(where);
    auditAllSizes(where);
    if (steps.size() < kMaxPresses)
      for (const std::string& b : buttons) {
        std::vector<std::string> next = steps;
        next.push_back(b);
        queue.push_back(next);
      }
  }
  EXPECT_GT(screens, 0u) << scene;
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  if (const char* out = std::getenv("SCREEN_AUDIT_OUT")) {
    std::ofstream f(out);
    for (const std::string& v : visited) f << "screen: " << v << "\n";
    f << all;
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " findings on " << screens << " screens:\n"
                              << all;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenAudit,
                         ::testing::Values("Consent", "Garage", "Day_Car", "Scene2", "ModeMenu",
                                           "Shop", "TestDrive", "TestTrack", "StartUp",
                                           "AdsTest"),
                         [](const auto& info) { return info.param; });

}  // namespace
