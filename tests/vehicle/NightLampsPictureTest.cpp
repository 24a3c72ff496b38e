// The car's lamps on the night lot, drawn by the real GL backend (SDL's offscreen driver
// without a display): the headlights light the road ahead of the car and leave the road
// behind it as it was; the reversing lamps light the road behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/GameSetup.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "support/NeedsWindow.h"
#include "support/TempDir.h"
#include "vehicle/CarEffects.h"
#include "vehicle/VehicleController2017.h"

namespace {

using platform::Vec3;

constexpr int kW = 480, kH = 270;

class NightLampsPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    carpark::GameConfig config;
    config.dataDir = dir.path() / "data";
    config.headless = false;
    config.screenWidth = kW;
    config.screenHeight = kH;
    // One tier whatever this machine's speed (a first start picks it by timing a frame):
    // the single road pixels read below are this tier's picture; the low tier's smaller
    // render scale moved the road ahead's reading by 36 when the reversing lamps came on.
    config.quality = platform::QualityTier::Medium;
    try {
      carpark::setupEngine(engine, config);
    } catch (const std::exception& e) {
      CARPARK_NO_WINDOW(e.what());
    }
    window = engine.findModule<platform::Window>();
    if (!window) CARPARK_NO_WINDOW("the game set up no window");
    ASSERT_TRUE(engine.loadSceneNow("Scene2"));
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);  // the car settles
    car = carpark::VehicleController2017::instance.get();
    ASSERT_NE(car, nullptr);
    // The test switches the lamps itself, and nothing else moves or smokes.
    car->canControll = false;
    car->LightIntensity(0, 0);
    car->LightIntensity(1, 0);
    if (platform::Transform* exhaust = car->transform().find("Exhaust"))
      exhaust->object().setActive(false);
    // The road itself, not the polished start pad the car stands on (a mirror shows what
    // is around, not the light falling on it), without the start's burst of light (its
    // lamps come and go), nor the screen's controls and labels.
    for (const char* name : {"StartPad", "StartBurst"})
      if (platform::SceneObject* o = engine.activeScene().find(name, true)) o->setActive(false);
    // The street lamps out: a view draws its sixteen most telling lamps, and the car's
    // lamps coming on would push some of theirs out of the picture.
    for (platform::Light* l : platform::Light::allLights(engine.activeScene()))
      if (l->type != platform::LightType::Directional && !l->transform().isChildOf(car->transform()))
        l->setEnabled(false);
    for (platform::Canvas* c : engine.activeScene().findComponents<platform::Canvas>())
      c->object().setActive(false);
    lamps = car->object().getComponent<carpark::HeadLamps>();
    ASSERT_NE(lamps, nullptr);
    window->setCapture(true);
  }

  // The brightness (sum of red, green and blue) where a point on the road shows.
  int roadAt(Vec3 offset) {
    platform::Camera* camera = platform::Camera::main(engine.activeScene());
    const platform::Transform& t = car->transform();
    Vec3 p = t.position() + t.right() * offset.x + t.forward() * offset.z;
    p.y = 0.0f;
    const Vec3 s = camera->worldToScreenPoint(p);
    EXPECT_TRUE(s.x >= 0 && s.x < kW && s.y >= 0 && s.y < kH && s.z > 0) << "off the screen";
    const int x = std::clamp(static_cast<int>(s.x), 0, kW - 1);
    const int y = std::clamp(kH - 1 - static_cast<int>(s.y), 0, kH - 1);
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return rgba[i] + rgba[i + 1] + rgba[i + 2];
  }
  void draw(float head, float reverse) {
    for (auto& l : lamps->lamps) l->intensity = head;
    car->LightIntensity(1, reverse);
    for (int i = 0; i < 2; ++i) engine.frame(1.0 / 60.0);
    int w = 0, h = 0;
    ASSERT_TRUE(window->lastFrame(rgba, w, h));
    ASSERT_EQ(w * h, kW * kH);
  }

  testsupport::TempDir dir;
  platform::Engine engine;
  platform::Window* window = nullptr;
  carpark::VehicleController2017* car = nullptr;
  carpark::HeadLamps* lamps = nullptr;
  std::vector<uint8_t> rgba;
};

}  // namespace

TEST_F(NightLampsPicture, HeadlightsLightTheRoadAheadAndReversingLampsTheRoadBehind) {
  ASSERT_TRUE(lamps->lit) << "the night lot is dark enough for headlights";
  const float lit = lamps->litIntensity;
  const Vec3 ahead{0, 0, 6}, behind{-0.4f, 0, -2.8f};

  draw(0, 0);
  const int darkAhead = roadAt(ahead), darkBehind = roadAt(behind);
  draw(lit, 0);
  EXPECT_GT(roadAt(ahead), darkAhead + 60) << "the headlights light the road ahead";
  EXPECT_NEAR(roadAt(behind), darkBehind, 6) << "and not the road behind";
  draw(0, 1);
  EXPECT_GT(roadAt(behind), darkBehind + 40) << "the reversing lamps light the road behind";
  EXPECT_NEAR(roadAt(ahead), darkAhead, 6) << "and not the road ahead";
}
