// A level played through the game's own set-up (the autopilot at the wheel): REPLAY on the
// complete panel plays the attempt again at the viewer's pace with its cameras, and the
// best pass drives beside the next attempt as a ghost when the setting is on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "camera/CameraManager.h"
#include "camera/SmoothFollow.h"
#include "game/GameSetup.h"
#include "level/ParkingManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "replay/GhostCar.h"
#include "replay/GhostPath.h"
#include "replay/ReplayService.h"
#include "replay/ReplayViewer.h"
#include "state/Keys.h"
#include "support/TempDir.h"
#include "vehicle/VehicleController2017.h"

using namespace carpark;
using namespace carpark::replay;

namespace {

class Watch : public ::testing::Test {
 protected:
  Watch() {
    GameConfig config;
    config.dataDir = dir_.path() / "data";
    config.headless = true;
    setupEngine(engine_, config);
    enableAutopilot(engine_, /*demo=*/false);
    store().setInt(keys::kLevelId, 0);
    replays_ = ReplayService::of(engine_);
  }
  platform::PreferenceStore& store() { return *engine_.find<platform::PreferenceStore>(); }
  platform::Scene& scene() { return engine_.activeScene(); }
  platform::SceneObject* find(const std::string& path) { return scene().find(path, true); }
  bool shown(const std::string& path) {
    platform::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  // Runs frames until `done` (at most `seconds` of them).
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine_.frame();
    return done();
  }
  bool passed() {
    const Recording* r = replays_->lastAttempt();
    return r && r->header.attempt.result == "passed";
  }
  // A windowed frame of 1/60 s as the run loop hands it to the replay.
  void shownFrames(int n) {
    for (int i = 0; i < n; ++i)
      if (!replays_->runFrame(engine_, 1.0 / 60)) engine_.frame();
  }

  testsupport::TempDir dir_;
  platform::Engine engine_;
  ReplayService* replays_ = nullptr;
};

}  // namespace

TEST_F(Watch, ReplayOnTheCompletePanelPlaysTheAttemptAtTheViewersPace) {
  ASSERT_TRUE(engine_.loadSceneNow("Day_Car"));
  ASSERT_TRUE(runUntil([&] { return passed(); }, 120));
  const AttemptResult original = replays_->lastAttempt()->header.attempt;
  const int coins = store().getInt(keys::kCoins);
  ASSERT_TRUE(runUntil([&] { return shown("/HUD/CompletePanel/Window/Replay"); }, 15));

  find("/HUD/CompletePanel/Window/Replay")->getComponent<platform::Button>()->click();
  shownFrames(1);
  ASSERT_TRUE(replays_->playing());
  EXPECT_TRUE(shown("/ReplayHud/Bar"));
  EXPECT_FALSE(find("/Controls/DriveOverlay")->getComponent<platform::Canvas>()->enabled());
  EXPECT_FALSE(shown("/HUD/Play"));
  auto* viewer = find("/ReplayHud")->getComponent<ReplayViewer>();
  ASSERT_NE(viewer, nullptr);

  struct Pace {
    void (ReplayViewer::*press)();
    int shown;
    int recorded;  // recorded frames of 1/60 s each that pass meanwhile
  };
  const Pace paces[] = {{&ReplayViewer::Faster, 30, 60},
                        {&ReplayViewer::Slower, 60, 30},
                        {&ReplayViewer::TogglePause, 20, 0},
                        {&ReplayViewer::TogglePause, 30, 15},  // on again, at 0.5x
                        {&ReplayViewer::Normal, 30, 30}};
  for (const Pace& p : paces) {
    (viewer->*p.press)();
    const size_t before = replays_->framePosition();
    const int64_t frames = engine_.time().frameCount();
    shownFrames(p.shown);
    EXPECT_NEAR(static_cast<double>(replays_->framePosition() - before), p.recorded, 1)
        << p.shown << " shown frames";
    // Standing still the scene is shown again, not stepped.
    if (p.recorded == 0) {
      EXPECT_EQ(engine_.time().frameCount(), frames);
    }
  }

  // Through the game's cameras to the cinematic one and back to the first.
  auto* cams = scene().findComponent<CameraManager>();
  ASSERT_NE(cams, nullptr);
  const int count = static_cast<int>(cams->Cams.size());
  for (int i = 0; i < count; ++i) {
    viewer->NextCamera();
    EXPECT_TRUE(cams->Cams[static_cast<size_t>(i)]->enabled()) << i;
  }
  viewer->NextCamera();
  EXPECT_TRUE(viewer->cinematic());
  shownFrames(5);
  const platform::Vec3 eye = cams->Cams[0]->transform().position();
  bool atAPoint = false;
  for (const platform::Vec3& p : viewer->cinematicPoints())
    atAPoint = atAPoint || platform::Vec3::distance(p, eye) < 1e-3f;
  EXPECT_TRUE(atAPoint);
  EXPECT_FALSE(cams->Cams[0]->object().getComponent<SmoothFollow>()->enabled());
  viewer->NextCamera();
  EXPECT_FALSE(viewer->cinematic());
  EXPECT_TRUE(cams->Cams[0]->object().getComponent<SmoothFollow>()->enabled());
  // Left on the cinematic camera, the replay's end gives the main camera back to the car.
  for (int i = 0; i < count; ++i) viewer->NextCamera();
  EXPECT_TRUE(viewer->cinematic());

  // To the end: the same attempt, the controls back, and no second reward.
  for (int i = 0; i < 60 * 120 && replays_->playing(); ++i) shownFrames(1);
  ASSERT_FALSE(replays_->playing());
  EXPECT_FALSE(replays_->diverged());
  ParkingManager* manager = scene().findComponent<ParkingManager>(true);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->outcome(), ParkingManager::Outcome::Scored);
  EXPECT_EQ(manager->CollisionCount, original.collisions);
  EXPECT_NEAR(manager->minutes * 60 + manager->seconds, original.timeLeft, 1e-3);
  shownFrames(2);
  EXPECT_FALSE(shown("/ReplayHud/Bar"));
  EXPECT_TRUE(find("/Controls/DriveOverlay")->getComponent<platform::Canvas>()->enabled());
  EXPECT_FALSE(viewer->cinematic());
  EXPECT_TRUE(cams->Cams[0]->object().getComponent<SmoothFollow>()->enabled());
  EXPECT_EQ(store().getInt(keys::kCoins), coins);
}

TEST_F(Watch, TheBestPassDrivesBesideTheNextAttemptAsAGhostWhenSwitchedOn) {
  ASSERT_TRUE(engine_.loadSceneNow("Day_Car"));
  ASSERT_TRUE(runUntil([&] { return passed(); }, 120));
  const std::vector<PathPoint> best = replays_->lastAttempt()->path;

  for (const bool on : {false, true}) {
    store().setInt(keys::kGhost, on ? kYes : 0);
    ASSERT_TRUE(engine_.loadSceneNow("Day_Car"));
    engine_.runFrames(3);
    auto* ghostCar = find("/ReplayHud")->getComponent<GhostCar>();
    ASSERT_NE(ghostCar, nullptr);
    EXPECT_EQ(shown("/ReplayHud/GhostLabel"), on);
    if (!on) {
      EXPECT_EQ(ghostCar->ghost(), nullptr);
      continue;
    }
    platform::SceneObject* ghost = ghostCar->ghost();
    ASSERT_NE(ghost, nullptr);
    // Something to see, nothing to touch.
    int renderers = 0;
    std::function<void(platform::SceneObject&)> walk = [&](platform::SceneObject& o) {
      if (auto* r = o.getComponent<platform::MeshRenderer>()) {
        ++renderers;
        EXPECT_GE(r->sharedMaterial()->renderQueue(), 2500) << o.path();
      }
      EXPECT_EQ(o.getComponent<platform::RigidBody>(), nullptr) << o.path();
      EXPECT_EQ(o.getComponent<platform::Collider>(), nullptr) << o.path();
      for (platform::SceneObject* c : o.children()) walk(*c);
    };
    walk(*ghost);
    EXPECT_GT(renderers, 3);

    // The same autopilot drives again: the ghost is where the best pass was, beside the car.
    engine_.runSeconds(8);
    const float t = static_cast<float>(engine_.time().time() - replays_->attemptStartTime());
    size_t cursor = 0;
    EXPECT_LT(platform::Vec3::distance(ghost->transform().position(), poseAt(best, t, cursor).position),
              1e-3f);
    const platform::Vec3 car = VehicleController2017::instance->transform().position();
    EXPECT_LT(platform::Vec3::distance(ghost->transform().position(), car), 0.5f);
    ASSERT_TRUE(ghostCar->delta());
    EXPECT_LT(std::abs(*ghostCar->delta()), 0.3f);
    EXPECT_EQ(find("/ReplayHud/GhostLabel/Text")->getComponent<platform::Text>()->text.rfind("GHOST ", 0),
              0u);
  }
}
