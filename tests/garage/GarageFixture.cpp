/*
 * Prepares the engine for the garage tests, loads scenes and clones cars into them. The
 * constructor puts the scene data, the store and the external storage in place before a test can
 * load a scene.
 */
#include "GarageFixture.h"

#include <memory>

#include "game/GameSetup.h"
#include "platform/data/Instantiate.h"
#include "platform/storage/ExternalStorage.h"

namespace garagetest {

GarageTest::GarageTest() {
  carpark::GameConfig config;
  carpark::setupSceneData(engine(), config);
  // The engine keeps the store; store_ only points to it. Being in memory, it starts empty for
  // each test.
  store_ = &engine().provide(platform::PreferenceStore::inMemory());
  sdcard_ = world_.dataDir() / "sdcard";
  engine().provide(std::make_unique<platform::ExternalStorage>(sdcard_));
}

void GarageTest::loadAssetScene(const std::string& name) {
  ASSERT_TRUE(engine().loadSceneNow(name)) << name;
  frames(1);
  // The garage opens on the main menu; its PLAY shows the car selection.
  if (auto* selection = scene().find("/Canvas/CarSelection", /*includeInactive=*/true)) {
    // The selection's own start steps run only once it is active, hence the second frame.
    selection->setActive(true);
    frames(1);
  }
}

void GarageTest::loadScene(const std::string& name, std::function<void(platform::Scene&)> build) {
  engine().registerScene(name, std::move(build));
  ASSERT_TRUE(engine().loadSceneNow(name));
  frames(1);
}

platform::SceneObject* GarageTest::spawnCar(int n) {
  return platform::instantiateTemplate(scene(),
                                       platform::TemplateRef{"cars/Car" + std::to_string(n)},
                                       nullptr, {0, 0.05f, 0}, platform::Quat::identity());
}

}  // namespace garagetest
