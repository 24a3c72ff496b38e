// A headless engine with the game's registry and assets, an in-memory preference store and
// a small parking level built in code: a car without gravity that a test places by hand
// (root collider tagged "Player", "Front" and "Back" markers), a bay of six trigger volumes
// at the origin facing +z, the level controller with its labels and panels, and optionally
// the result and pause panels and an ad facade that logs what it is asked for.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "level/Success.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace leveltest {

struct LevelOptions {
  bool timeLimit = false;
  float minutes = 1;
  float seconds = 59;
  bool panels = true;           ///< Success and PauseMen with their objects
  bool ads = false;             ///< the game's ad facade (it keeps itself across loads)
  bool countdownLabel = false;  ///< a stand-alone TimeDown on the manager's object
};

struct LevelRig {
  platform::SceneObject* car = nullptr;
  platform::RigidBody* body = nullptr;
  platform::SceneObject* managerObject = nullptr;
  carpark::ParkingManager* manager = nullptr;
  platform::SceneObject *failedMenu = nullptr, *controller = nullptr, *helper = nullptr;
  platform::SceneObject *star1 = nullptr, *star2 = nullptr, *star3 = nullptr;
  platform::Text *countText = nullptr, *scoreText = nullptr, *bestTime = nullptr,
                 *currentTime = nullptr, *clock = nullptr;
  carpark::Success* success = nullptr;
  platform::SceneObject *completePanel = nullptr, *nextButton = nullptr, *sign = nullptr,
                        *particle = nullptr;
  carpark::PauseMen* pause = nullptr;
  platform::SceneObject *pauseMenu = nullptr, *controls = nullptr, *fade = nullptr;
};

class LevelTest : public ::testing::Test {
 protected:
  LevelTest();

  platform::Engine& engine() { return world_.engine(); }
  platform::Scene& scene() { return world_.engine().activeScene(); }
  platform::LogCapture& log() { return world_.log(); }
  platform::PreferenceStore& store() { return *store_; }
  void frames(int n = 1) { world_.frames(n); }
  /// Runs frames for `s` seconds of game time at 1/60 s a frame.
  void seconds(double s) { world_.frames(static_cast<int>(s * 60.0 + 0.5)); }

  /// Loads a code scene `name` holding whatever `build` makes, at once.
  void loadScene(const std::string& name, std::function<void(platform::Scene&)> build);
  /// Loads the parking level "Level" (plus `extra` objects) and runs its first frame.
  LevelRig loadLevel(const LevelOptions& options = {},
                     std::function<void(platform::Scene&)> extra = {});

  /// Puts the car at `z` on the bay's axis, facing +z (or -z when `reversed`).
  void placeCar(const LevelRig& rig, float z, bool reversed = false);
  /// Sets all six bay flags at once (for tests of the controller alone).
  static void setParked(carpark::ParkingManager& m, bool parked);
  /// Ad placements the level asked for so far ("offer", "rect banner", "hide rect banner").
  int adCalls(const std::string& what) { return log().count("level ads: " + what); }

  testsupport::World world_;
  platform::PreferenceStore* store_ = nullptr;
};

}  // namespace leveltest
