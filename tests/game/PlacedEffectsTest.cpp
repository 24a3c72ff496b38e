// The small scene effects where a player meets them: each loaded in the real scene that
// holds it, through the game's own set-up, and seen doing its job there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "effects/MirrorReflection.h"
#include "effects/Parallax.h"
#include "effects/Rotator.h"
#include "effects/SimpleFlare.h"
#include "effects/SkyboxChanger.h"
#include "effects/TimedObjectDetroyer.h"
#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "support/World.h"

using namespace platform;

namespace {

class PlacedEffects : public ::testing::Test {
 protected:
  /// Loads the build's scene `name` in a fresh headless game and runs two frames.
  void load(const std::string& name) {
    world_ = std::make_unique<testsupport::World>();
    carpark::GameConfig config;
    config.dataDir = world_->dataDir();
    config.headless = true;
    carpark::setupEngine(world_->engine(), config);
    ASSERT_TRUE(world_->engine().loadSceneNow(name)) << name;
    world_->frames(2);
  }
  Scene& scene() { return world_->scene(); }
  void frames(int n) { world_->frames(n); }
  SceneObject& at(const std::string& path) {
    SceneObject* o = scene().find(path, true);
    if (!o) throw std::runtime_error("nothing at " + path);
    return *o;
  }
  template <class C>
  C& component(const std::string& path) {
    C* c = at(path).getComponent<C>();
    if (!c) throw std::runtime_error("no such component at " + path);
    return *c;
  }
  static float yawOf(const SceneObject& o) {
    const Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }

  std::unique_ptr<testsupport::World> world_;
};

}  // namespace

// Every layout of both lots, the trailer ones too, hangs a coin over its bay; the one being
// played spins it at 120 degrees a second about the vertical, and it stays upright.
TEST_F(PlacedEffects, TheCoinOverEveryBaySpinsAboutTheVertical) {
  struct Lot {
    const char* scene;
    const char* layout;
    int count;
  };
  for (const Lot& lot : {Lot{"Day_Car", "Level", 11}, Lot{"Scene2", "Night", 5}}) {
    SCOPED_TRACE(lot.scene);
    load(lot.scene);
    for (int i = 0; i < lot.count; ++i) {
      const std::string path = "Levels/" + std::string(lot.layout) + std::to_string(i) + "/Bay/Coin";
      auto& rotator = component<carpark::Rotator>(path);
      EXPECT_FLOAT_EQ(rotator.speed * rotator.dir.y, 120.0f) << path;
    }
    SceneObject& coin = at("Levels/" + std::string(lot.layout) + "0/Bay/Coin");
    ASSERT_TRUE(coin.activeInHierarchy());
    const Vec3 up = coin.transform().up();
    const float before = yawOf(coin);
    frames(15);  // a quarter of a second
    float turned = yawOf(coin) - before;
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 30.0f, 1.0f);
    EXPECT_LT(Vec3::distance(coin.transform().up(), up), 1e-3f);
  }
}

// The sparks round the car at a level's start rise while "Get ready..." is shown, and their
// object is gone as the fade lifts, three seconds after the layout is shown.
TEST_F(PlacedEffects, TheStartSparksPlayDuringTheFadeAndThenRemoveThemselves) {
  load("Day_Car");
  const std::string path = "Levels/Level0/StartBurst";
  EXPECT_TRUE(at(path).getComponent<carpark::TimedObjectDetroyer>());
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(component<ParticleSystem>(path + "/Sparks" + std::to_string(i)).count(), 10) << i;
  frames(170);
  ASSERT_NE(scene().find(path, true), nullptr) << "still there just before three seconds";
  auto& fade = at("HUD/StartFade");
  EXPECT_TRUE(fade.activeSelf());
  frames(10);
  EXPECT_EQ(scene().find(path, true), nullptr);
  EXPECT_FALSE(fade.activeSelf()) << "the sparks go with the fade";
  EXPECT_NE(scene().find("Levels/Level1/StartBurst", true), nullptr)
      << "a layout not yet shown keeps its burst for when it is";
}

// The night lamps' glows stretch sideways with the camera's distance: the lamp further down
// the lane draws a wider glow than the one beside the car.
TEST_F(PlacedEffects, TheNightLampsGlowsWidenWithTheCamerasDistance) {
  load("Scene2");
  Camera* main = Camera::main(scene());
  ASSERT_NE(main, nullptr);
  float lastWidth = 0;
  for (int i : {0, 2}) {  // both on the left of the lane, the second further on
    SCOPED_TRACE(i);
    auto& flare = component<carpark::SimpleFlare>("Levels/Night0/Lamp" + std::to_string(i) + "/Glow");
    const Vec3 scale = flare.object().transform().localScale();
    EXPECT_TRUE(flare.canFade);
    EXPECT_NEAR(flare.Dist,
                Vec3::distance(flare.transform().position(), main->transform().position()), 1.0f);
    EXPECT_NEAR(scale.x, flare.temp.x + flare.Dist / 100.0f * flare.multiplier, 1e-4f);
    EXPECT_FLOAT_EQ(scale.y, flare.temp.y);
    EXPECT_GT(scale.x, lastWidth);
    lastWidth = scale.x;
  }
}

// Every night layout starts the car on a polished pad, a mirror the chase camera sees: it
// renders its reflection and hands it to its stone material.
TEST_F(PlacedEffects, TheNightStartPadMirrorsTheSceneIntoItsStoneMaterial) {
  load("Scene2");
  for (int i = 1; i < 5; ++i)
    EXPECT_TRUE(at("Levels/Night" + std::to_string(i) + "/StartPad").getComponent<carpark::MirrorReflection>());
  auto& mirror = component<carpark::MirrorReflection>("Levels/Night0/StartPad");
  frames(1);
  ASSERT_TRUE(mirror.m_ReflectionTexture);
  auto* renderer = mirror.object().getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->materials.size(), 1u);
  EXPECT_EQ(renderer->materials[0]->name(), "PolishedStone");
  EXPECT_EQ(renderer->materials[0]->getTexture("_ReflectionTex").renderTexture,
            mirror.m_ReflectionTexture);
}

// The day lot's pause menu picks the sky: its list starts at the scene's own sky, the next
// button steps through the others and wraps, and a pick from the list changes it too.
TEST_F(PlacedEffects, ThePauseMenusSkyPickerChangesTheScenesSky) {
  load("Day_Car");
  const std::string sky = "Controls/PauseCanvas/PausePanel/Sky";
  at("Controls/PauseCanvas/PausePanel").setActive(true);
  frames(1);
  auto& choice = component<Dropdown>(sky + "/Choice");
  auto& next = component<Button>(sky + "/Next");
  Text& caption = component<Text>(sky + "/Choice/Caption");
  RenderSettings& settings = scene().service<RenderSettings>();
  auto current = [&] { return settings.skybox ? settings.skybox->name() : std::string(); };
  EXPECT_EQ(current(), "TurningSky");
  EXPECT_EQ(caption.text, "Day");
  struct Step {
    int pick;  // -1: the next button
    const char* sky;
    const char* caption;
  };
  for (const Step& s : {Step{-1, "SunsetSky", "Sunset"}, Step{-1, "OvercastSky", "Overcast"},
                        Step{-1, "TurningSky", "Day"}, Step{1, "SunsetSky", "Sunset"}}) {
    if (s.pick < 0)
      next.click();
    else
      choice.setValue(s.pick);
    EXPECT_EQ(current(), s.sky);
    EXPECT_EQ(caption.text, s.caption);
  }
}

// The mode menu's night backdrop: a band of cloud in the camera's view whose picture drifts
// sideways at its speed in game time.
TEST_F(PlacedEffects, TheModeMenusCloudsDriftAcrossItsBackdrop) {
  load("ModeMenu");
  auto& clouds = component<carpark::Parallax>("NightClouds");
  Camera* main = Camera::main(scene());
  ASSERT_NE(main, nullptr);
  const Vec3 toClouds = clouds.transform().position() - main->transform().position();
  EXPECT_GT(Vec3::dot(toClouds.normalized(), main->transform().forward()), std::cos(0.35f))
      << "within 20 degrees of where the menu's camera looks";
  EXPECT_GT(Vec3::dot(clouds.transform().forward(), main->transform().forward()), 0.9f)
      << "its face turned to the camera";
  const float before = clouds.offset.x;
  frames(120);
  const float t = static_cast<float>(world_->engine().time().time());
  EXPECT_NEAR(clouds.offset.x, clouds.start + t * clouds.speed, 1e-4f);
  EXPECT_NEAR(clouds.offset.x - before, 2.0f * clouds.speed, 1e-3f);
  auto* renderer = clouds.object().getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->material()->getTextureOffset("_MainTex").x, clouds.offset.x);
}
