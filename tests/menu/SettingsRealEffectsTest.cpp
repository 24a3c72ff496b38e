// The settings against the game's own camera effects and registry, as the scenes use them.
#include <gtest/gtest.h>

#include "effects/MobileColorGrading.h"
#include "game/GameSetup.h"
#include "menu/FPS.h"
#include "menu/SettingsLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/SunShafts.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"
#include "support/World.h"

namespace keys = carpark::keys;

// Bloom and colour grading are placed disabled, so finding them enabled afterwards proves that the
// loader read the stored 3 and acted on it.
TEST(SettingsRealEffects, TheLoaderSwitchesTheCamerasEffectsFromTheStore) {
  testsupport::World world;
  carpark::GameConfig config;
  carpark::setupSceneData(world.engine(), config);
  // The choices have to be in the store before the scene loads, because the loader applies them as
  // the scene starts and the test runs a single frame before it looks.
  auto& store = world.engine().provide(platform::PreferenceStore::inMemory());
  store.setInt(keys::kBloom, 3);
  store.setInt(keys::kShaft, 1);  // not 3: off
  store.setInt(keys::kColorGrading, 3);
  world.engine().registerScene("Lot", [](platform::Scene& s) {
    platform::SceneObject& cam = s.createObject("MainCamera");
    cam.setTag("MainCamera");
    cam.addComponent<platform::Camera>();
    cam.addComponent<platform::Bloom>().setEnabled(false);
    cam.addComponent<platform::SunShafts>();
    cam.addComponent<carpark::MobileColorGrading>().setEnabled(false);
    s.createObject("Settings").addComponent<carpark::SettingsLoader>();
  });
  ASSERT_TRUE(world.engine().loadSceneNow("Lot"));
  world.frames(1);
  platform::SceneObject* cam = world.scene().find("MainCamera");
  EXPECT_TRUE(cam->getComponent<platform::Bloom>()->enabled());
  EXPECT_FALSE(cam->getComponent<platform::SunShafts>()->enabled());
  EXPECT_TRUE(cam->getComponent<carpark::MobileColorGrading>()->enabled());
}

// The test places no camera or loader of its own and supplies only stored values to scenes it
// loads by name. Each name gets a new world and store, so nothing applied in the first scene can
// carry over into the second.
TEST(SettingsRealEffects, TheNightScenesApplyTheStoredChoicesToTheirCameras) {
  for (const char* name : {"Scene2", "ModeMenu"}) {
    testsupport::World world;
    carpark::GameConfig config;
    carpark::setupSceneData(world.engine(), config);
    auto& store = world.engine().provide(platform::PreferenceStore::inMemory());
    store.setInt(keys::kBloom, 3);
    store.setInt(keys::kShaft, 3);
    store.setInt(keys::kShowFps, 3);
    ASSERT_TRUE(world.engine().loadSceneNow(name)) << name;
    world.frames(2);
    platform::SceneObject* cam = world.scene().findWithTag("MainCamera");
    ASSERT_NE(cam, nullptr) << name;
    EXPECT_TRUE(cam->getComponent<platform::Bloom>()->enabled()) << name;
    EXPECT_TRUE(cam->getComponent<platform::SunShafts>()->enabled()) << name;
    // Nothing is stored for colour grading here, and a missing key reads as off.
    EXPECT_FALSE(cam->getComponent<carpark::MobileColorGrading>()->enabled()) << name;
    // Comparing the count with 1 catches a second counter on the same camera as well as a missing
    // one.
    EXPECT_EQ(cam->getComponents<carpark::FPS>().size(), 1u) << name;
  }
}
