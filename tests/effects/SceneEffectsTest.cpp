// The small scene effects: sky choice and rotation, flares, light shafts, scrolling water,
// spinning and self-removing objects.
#include <gtest/gtest.h>

#include <memory>

#include "effects/FlareLookAt.h"
#include "effects/Rotator.h"
#include "effects/SeaSwitch.h"
#include "effects/ShaftVolume.h"
#include "effects/SimpleFlare.h"
#include "effects/SkyboxChanger.h"
#include "effects/SkyboxRotator.h"
#include "effects/TimedObjectDetroyer.h"
#include "effects/WaterScroll.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Dropdown.h"
#include "support/World.h"

using namespace platform;
using namespace carpark;

namespace {

// Runs small visual components in a bare scene and reads back what they changed. Each test
// attaches a component, sets its fields before that component's first frame, advances the world by
// frames or game seconds, then inspects the result. Results turn up in shared places: the scene's
// RenderSettings, the renderer's material, or the object's transform and active state. Every test
// gets a fresh world with one main camera at the origin, from which the distances in the case
// tables are measured.
class SceneEffects : public ::testing::Test {
 protected:
  // No effect here is handed the camera, so the ones that need a viewer have to find it; the tag
  // marks this one as the main camera.
  void SetUp() override {
    SceneObject& cam = world.create("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    camera = &cam;
  }
  std::shared_ptr<Material> sky() {
    return std::make_shared<Material>(builtinShader("Skybox/Gradient"));
  }
  testsupport::World world;
  SceneObject* camera = nullptr;
};

TEST_F(SceneEffects, SkyboxChangerChoosesByIndexWrapsAndIgnoresIndicesOutsideItsList) {
  auto& dropdown = world.create("Dropdown").addComponent<Dropdown>();
  dropdown.options = {"a", "b", "c", "d"};
  auto& changer = world.create("Changer").addComponent<SkyboxChanger>();
  changer._dropdown = Ref<Dropdown>(&dropdown);
  changer.Skyboxes = {sky(), sky(), sky()};
  world.frames(1);
  RenderSettings& settings = world.scene().service<RenderSettings>();
  // A leftover angle of 40 on the sky about to be chosen shows that ChangeSkybox sets the rotation
  // back to 0.
  changer.Skyboxes[1]->setFloat("_Rotation", 40);
  dropdown.setValueWithoutNotify(1);
  changer.ChangeSkybox();
  EXPECT_EQ(settings.skybox, changer.Skyboxes[1]);
  EXPECT_FLOAT_EQ(settings.skybox->getFloat("_Rotation"), 0.0f);
  dropdown.setValueWithoutNotify(3);  // an option without a sky
  changer.ChangeSkybox();
  EXPECT_EQ(settings.skybox, changer.Skyboxes[1]);
  // The step counts from the dropdown's value, 3, and not from the sky on show, which is 1 and
  // would lead to 2.
  changer.NextSkybox();  // past the last: the first
  EXPECT_EQ(dropdown.value(), 0);
  EXPECT_EQ(settings.skybox, changer.Skyboxes[0]);
  dropdown.setValueWithoutNotify(2);  // the last
  changer.NextSkybox();
  EXPECT_EQ(dropdown.value(), 0);
  changer.NextSkybox();
  EXPECT_EQ(dropdown.value(), 1);
  EXPECT_EQ(settings.skybox, changer.Skyboxes[1]);
}

TEST_F(SceneEffects, SkyboxRotatorSetsAnAngleFromTheClockWhileOn) {
  RenderSettings& settings = world.scene().service<RenderSettings>();
  settings.skybox = sky();
  auto& rotator = world.create("Sky").addComponent<SkyboxRotator>();
  rotator.RotationPerSecond = 10;
  world.seconds(1);
  EXPECT_FLOAT_EQ(settings.skybox->getFloat("_Rotation"), 0.0f);
  rotator.ToggleSkyboxRotation();
  world.seconds(1);
  // The angle is the total game time times the speed, not the time since the toggle: after about
  // two seconds, with the rotator on for one, it is near 20 rather than 10.
  EXPECT_NEAR(settings.skybox->getFloat("_Rotation"), world.engine().time().time() * 10, 1e-3);
}

TEST_F(SceneEffects, SimpleFlareWidthFollowsDistanceUpToFadeDist) {
  struct Case {
    FlareType type;
    float distance, width;
  };
  // Negative adds to the starting width of 1: 1 + 50 / 100 * 3 = 2.5. Positive comes out 1
  // narrower at the same distance. FadeDist keeps its default, which must lie between 50 and 101
  // for these rows to hold.
  const Case cases[] = {{FlareType::Positive, 50, 1.5f},
                        {FlareType::Negative, 50, 2.5f},
                        {FlareType::Negative, 101, 1.0f}};  // beyond FadeDist: untouched
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    SceneObject& o = world.create("Flare");
    o.transform().setPosition({0, 0, c.distance});
    auto& flare = o.addComponent<SimpleFlare>();
    flare.flareType = c.type;
    flare.multiplier = 3;
    world.frames(1);
    EXPECT_NEAR(o.transform().localScale().x, c.width, 1e-4);
    EXPECT_FLOAT_EQ(o.transform().localScale().y, 1.0f);
    world.scene().destroy(o);
  }
}

TEST_F(SceneEffects, ShaftVolumeFadesWithDistanceAndKeepsTheTintWithoutAMultiplier) {
  struct Case {
    float distance, multiplier, alpha;
  };
  // Alpha becomes distance / multiplier: 50 / 100 = 0.5, and 150 / 100 = 1.5, which is not clamped
  // to 1. With a multiplier of 0 or below, the material's own alpha of 0.3 stays.
  const Case cases[] = {{50, 100, 0.5f}, {150, 100, 1.5f}, {50, 0, 0.3f}, {50, -5, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.multiplier);
    SceneObject& o = world.create("Shaft");
    o.transform().setPosition({0, 0, c.distance});
    auto& r = o.addComponent<MeshRenderer>();
    auto m = std::make_shared<Material>(builtinShader("Particles/Additive"));
    m->setColor("_TintColor", {0.2f, 0.4f, 0.6f, 0.3f});
    r.materials = {m};
    auto& shaft = o.addComponent<ShaftVolume>();
    shaft.multiplier = c.multiplier;
    world.frames(1);
    // The test installs no renderer to report the object as seen, so it makes the call itself.
    shaft.onVisible();
    world.frames(1);
    const Color tint = r.material()->getColor("_TintColor");
    EXPECT_NEAR(tint.a, c.alpha, 1e-4);
    EXPECT_FLOAT_EQ(tint.b, 0.6f);
    world.scene().destroy(o);
  }
}

TEST_F(SceneEffects, WaterScrollsBothTexturesWithGameTime) {
  SceneObject& o = world.create("Water");
  auto& r = o.addComponent<MeshRenderer>();
  r.materials = {std::make_shared<Material>(builtinShader("Standard"))};
  auto& water = o.addComponent<WaterScroll>();
  water.scrollSpeed2 = 0.5f;
  world.seconds(2);
  const float t = static_cast<float>(world.engine().time().time());
  EXPECT_NEAR(r.material()->getTextureOffset("_MainTex").x, -0.07f * t, 1e-3);
  EXPECT_NEAR(r.material()->getTextureOffset("_SpecTex").x, 0.5f * t, 1e-3);
}

TEST_F(SceneEffects, FlareFacesTheCameraOnlyWhileSeenAndHidesBehindColliders) {
  RenderModule::installHeadless(world.engine());
  SceneObject& flareObject = world.create("Flare");
  flareObject.transform().setPosition({0, 0, 10});
  auto& r = flareObject.addComponent<MeshRenderer>();
  r.mesh = std::make_shared<Mesh>(makeQuad());
  auto& flare = flareObject.addComponent<FlareLookAt>();
  world.frames(2);
  ASSERT_TRUE(flare.canCompute);
  // Facing the camera: its forward points back at the camera (at the origin).
  EXPECT_NEAR(flareObject.transform().forward().z, -1.0f, 1e-3);
  camera->transform().setEulerAngles({0, 180, 0});  // looking away
  world.frames(2);
  EXPECT_FALSE(flare.canCompute);
  // Still looking along -z, the camera now has the flare 90 degrees to its side, out of view. A
  // flare that kept turning would face +x here.
  camera->transform().setPosition({10, 0, 10});
  world.frames(1);
  EXPECT_NEAR(flareObject.transform().forward().z, -1.0f, 1e-3);  // not turned
  camera->transform().setEulerAngles({0, -90, 0});                // seen again
  world.frames(2);
  EXPECT_TRUE(flare.canCompute);
  EXPECT_NEAR(flareObject.transform().forward().x, 1.0f, 1e-3);
  // A wall between them hides it at the next test, 0.3 s later.
  SceneObject& wall = world.create("Wall");
  wall.transform().setPosition({5, 0, 10});
  wall.addComponent<BoxCollider>().size = {1, 4, 4};
  world.seconds(0.5);
  EXPECT_FALSE(r.enabled());
  world.scene().destroy(wall);
  // Hiding switches off the renderer, but the component has to go on testing, or the flare would
  // not come back once the wall is gone.
  world.seconds(0.5);
  EXPECT_TRUE(r.enabled());
}

TEST_F(SceneEffects, TheSeaShowsOnlyWhileItsSettingIsOn) {
  auto& store = world.engine().provide(PreferenceStore::inMemory());
  struct Case {
    int stored;
    bool shown;
  };
  // Of the values tried, only 3 shows the water. Each case has its own water and switch, so
  // objects left from earlier cases do not disturb the check.
  for (const Case& c : {Case{3, true}, Case{0, false}, Case{1, false}}) {
    const int stored = c.stored;
    const bool shown = c.shown;
    SCOPED_TRACE(stored);
    store.setInt("Sea", stored);
    SceneObject& water = world.create("Water");
    world.create("Switch").addComponent<SeaSwitch>().sea = Ref<SceneObject>(&water);
    world.frames(1);
    EXPECT_EQ(water.activeSelf(), shown);
  }
}

TEST_F(SceneEffects, RotatorSpinsAndTheTimedDestroyerRemovesItsObject) {
  SceneObject& spinner = world.create("Spinner");
  auto& rot = spinner.addComponent<Rotator>();
  rot.dir = {0, 1, 0};
  rot.speed = 90;
  world.seconds(0.5);
  // 90 degrees a second for 0.5 s is 45; the margin of 2 covers one frame more or less, 1.5
  // degrees at 60 frames a second.
  EXPECT_NEAR(spinner.transform().eulerAngles().y, 45.0f, 2.0f);
  SceneObject& gone = world.create("Gone");
  gone.addComponent<TimedObjectDetroyer>().destroyTime = 1;
  // The two checks, at 0.9 s and about 1.1 s, straddle the destroyTime of 1. They look the object
  // up by name because the reference must not be used once the object is destroyed.
  world.seconds(0.9);
  EXPECT_NE(world.scene().find("Gone"), nullptr);
  world.seconds(0.2);
  EXPECT_EQ(world.scene().find("Gone"), nullptr);
}

}  // namespace
