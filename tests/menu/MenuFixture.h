// A headless engine with the menu components, stand-in camera effects registered under the
// names the settings look for, and an in-memory preference store. Scenes are code scenes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "support/World.h"

namespace carpark {
class AdsManagerWrapper;
class BannerAd;
}  // namespace carpark

namespace menutest {

/// A camera effect that only remembers whether it is switched on.
class FakeEffect : public platform::Component {};
class FakeSunShafts : public FakeEffect {};
class FakeBloom : public FakeEffect {};
class FakeColorGrading : public FakeEffect {};

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();

  platform::Engine& engine() { return world_.engine(); }
  platform::Scene& scene() { return world_.engine().activeScene(); }
  platform::LogCapture& log() { return world_.log(); }
  platform::PreferenceStore& store() { return *store_; }
  void frames(int n = 1) { world_.frames(n); }
  void seconds(double s) { world_.seconds(s); }

  /// Loads a code scene named `name` holding whatever `build` makes, at once.
  void loadScene(const std::string& name, std::function<void(platform::Scene&)> build);

  struct RectBanner {
    carpark::AdsManagerWrapper& facade;
    carpark::BannerAd& rect;
  };
  /// An ad facade in the live scene ("Ads") whose rectangle banner ("Rect") is its own,
  /// ready as after a good start; runs one frame so it becomes the instance.
  RectBanner addRectBanner();

  testsupport::World world_;
  platform::PreferenceStore* store_ = nullptr;
};

}  // namespace menutest
