#include "MenuFixture.h"

#include <memory>

#include "ads/AdsManagerWrapper.h"
#include "ads/BannerAd.h"
#include "menu/MenuComponents.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Registry.h"

namespace menutest {

MenuTest::MenuTest() {
  // A registry of its own: the settings find effects by registered name, and the real
  // effects may not be linked in every build of these tests.
  auto& registry = engine().provide(std::make_unique<platform::Registry>());
  carpark::registerMenuComponents(registry);
  registry.add<FakeSunShafts>("SunShafts");
  registry.add<FakeBloom>("Bloom");
  registry.add<FakeColorGrading>("MobileColorGrading");
  store_ = &engine().provide(platform::PreferenceStore::inMemory());
}

void MenuTest::loadScene(const std::string& name, std::function<void(platform::Scene&)> build) {
  engine().registerScene(name, std::move(build));
  ASSERT_TRUE(engine().loadSceneNow(name));
}

MenuTest::RectBanner MenuTest::addRectBanner() {
  platform::SceneObject& ads = scene().createObject("Ads");
  auto& rect = scene().createObject("Rect", &ads).addComponent<carpark::BannerAd>();
  auto& facade = ads.addComponent<carpark::AdsManagerWrapper>();
  facade._rectBanner = &rect;
  facade.InitSucceded = true;
  frames(1);
  return {facade, rect};
}

}  // namespace menutest
