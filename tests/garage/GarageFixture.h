// A headless engine with the game's scene data (registry, assets, car templates and the
// real Garage and Shop scenes), an in-memory preference store and an external-storage
// folder of its own, for the garage's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "support/World.h"

namespace garagetest {

class GarageTest : public ::testing::Test {
 protected:
  GarageTest();

  platform::Engine& engine() { return world_.engine(); }
  platform::Scene& scene() { return world_.engine().activeScene(); }
  platform::LogCapture& log() { return world_.log(); }
  platform::PreferenceStore& store() { return *store_; }
  void frames(int n = 1) { world_.frames(n); }
  /// Where "/mnt/sdcard/" lands for this test.
  const std::filesystem::path& sdcard() const { return sdcard_; }
  /// The plate folder ("/mnt/sdcard/Tarvello/Plate/") for this test, not created.
  std::filesystem::path plateFolder() const { return sdcard_ / "Tarvello" / "Plate"; }

  /// Loads a scene of the assets (Garage, Shop) and runs one frame (every start step).
  void loadAssetScene(const std::string& name);
  /// Loads a code scene named `name` holding whatever `build` makes, then one frame.
  void loadScene(const std::string& name, std::function<void(platform::Scene&)> build);
  /// Clones car template `n` at the origin of the live scene.
  platform::SceneObject* spawnCar(int n);
  /// Component T of the scene (first one, hidden objects included); fails the test when none.
  template <class T>
  T& the() {
    T* t = scene().findComponent<T>(/*includeInactive=*/true);
    EXPECT_NE(t, nullptr);
    return *t;
  }

  testsupport::World world_;
  platform::PreferenceStore* store_ = nullptr;
  std::filesystem::path sdcard_;
};

}  // namespace garagetest
