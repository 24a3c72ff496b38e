// The image effects and reflections in the real GL backend (SDL's offscreen driver here):
// bloom spreads a bright spot, sun shafts brighten the sky around the sun past an
// occluder, each grading variant draws its own picture, a mirror shows what faces it, and
// any effect switched off gives the picture back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/MirrorReflection.h"
#include "effects/MobileColorGrading.h"
#include "effects/PlanarReflectionManagers.h"
#include "platform/app/Window.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SunShafts.h"
#include "support/NeedsWindow.h"
#include "support/World.h"

using namespace platform;

namespace {

constexpr int kW = 320, kH = 180;

class EffectsPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = &world.engine().provide(std::make_unique<Assets>());
    installRenderAssets(*assets);
    try {
      window = &Window::open(world.engine(), WindowConfig{kW, kH});
    } catch (const std::exception& e) {
      CARPARK_NO_WINDOW(e.what());
    }
    window->setCapture(true);
    SceneObject& cam = world.create("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 1, -5});
    camera = &cam.addComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->clearColor = Color::black();
  }
  MeshRenderer& object(const char* mesh, std::shared_ptr<Material> m, Vec3 at,
                       Vec3 scale = Vec3::one()) {
    SceneObject& o = world.create(mesh);
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = assets->get<Mesh>(mesh);
    r.materials = {std::move(m)};
    return r;
  }
  // A 3 m square of mirror glass at `at`, facing the camera (its up along -z).
  carpark::MirrorReflection& mirrorGlass(Vec3 at) {
    SceneObject& glass =
        object("Plane", assets->get<Material>("Mirror"), at, {0.3f, 1, 0.3f}).object();
    glass.transform().setEulerAngles({-90, 0, 0});
    return glass.addComponent<carpark::MirrorReflection>();
  }
  std::shared_ptr<Material> unlit(Color c) {
    auto m = std::make_shared<Material>(assets->get<Shader>("Unlit/Color"));
    m->setColor(c);
    return m;
  }
  std::vector<uint8_t> frame() {
    world.frames(1);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window->lastFrame(rgba, w, h));
    return rgba;
  }
  // Red, green and blue at (x, y) from the top left.
  static std::array<int, 3> at(const std::vector<uint8_t>& rgba, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }

  testsupport::World world;
  Assets* assets = nullptr;
  Window* window = nullptr;
  Camera* camera = nullptr;
};

TEST_F(EffectsPicture, BloomSpreadsABrightSpotAndOffGivesThePictureBack) {
  object("Box", unlit(Color::white()), {0, 1, 0}, {0.5f, 0.5f, 0.5f});
  const auto plain = frame();
  Bloom& bloom = camera->object().addComponent<Bloom>();
  const auto glowing = frame();
  // Beside the spot, where the plain picture is black.
  const int x = kW / 2 + 20, y = kH / 2;
  EXPECT_LT(at(plain, x, y)[0], 3);
  EXPECT_GT(at(glowing, x, y)[0], 6);
  EXPECT_GT(at(glowing, kW / 2, kH / 2)[0], 250);  // the spot itself stays white
  EXPECT_LT(at(glowing, 5, 5)[0], 3);              // far away stays black
  bloom.setEnabled(false);
  EXPECT_EQ(frame(), plain);
}

TEST_F(EffectsPicture, SunShaftsBrightenTheSkyAroundTheSunPastAnOccluderAndOffGivesItBack) {
  camera->clearFlags = CameraClear::Skybox;
  SceneObject& sun = world.create("Sun");
  sun.transform().setEulerAngles({-10, 180, 0});  // shining toward the camera, low in front
  Light& light = sun.addComponent<Light>();
  light.type = LightType::Directional;
  object("Box", unlit({0.1f, 0.1f, 0.1f, 1}), {0, 1.9f, 0}, {0.4f, 3, 0.4f});  // a pole
  camera->transform().lookAt({0, 1.9f, 10});
  const auto plain = frame();
  SunShafts& shafts = camera->object().addComponent<SunShafts>();
  Vec3 sunAt;
  ASSERT_TRUE(shafts.sunViewportPosition(*camera, sunAt));
  const auto rays = frame();
  const int sx = static_cast<int>(sunAt.x * kW), sy = kH - static_cast<int>(sunAt.y * kH);
  // Sky a little away from the sun, beside the pole.
  const int x = std::min(kW - 1, sx + 30), y = std::clamp(sy - 10, 0, kH - 1);
  int before = 0, after = 0;
  for (int c = 0; c < 3; ++c) {
    before += at(plain, x, y)[static_cast<size_t>(c)];
    after += at(rays, x, y)[static_cast<size_t>(c)];
  }
  EXPECT_GT(after, before + 15);
  shafts.setEnabled(false);
  EXPECT_EQ(frame(), plain);
}

TEST_F(EffectsPicture, EachGradingVariantDrawsItsOwnPicture) {
  object("Box", unlit({0.8f, 0.1f, 0.1f, 1}), {0, 1, 0}, {14, 8, 1});  // fills the view
  auto& grading = camera->object().addComponent<carpark::MobileColorGrading>();
  grading.toneMapping = carpark::ToneMapping::None;
  grading.vignetteIntensity = 0;
  const auto colour = frame();
  EXPECT_GT(at(colour, kW / 2, kH / 2)[0], at(colour, kW / 2, kH / 2)[1] + 100);
  grading.Saturation = 0;  // the grey variant
  const auto grey = frame();
  const auto g = at(grey, kW / 2, kH / 2);
  EXPECT_NEAR(g[0], g[1], 2);
  EXPECT_NEAR(g[1], g[2], 2);
  grading.Saturation = 1;
  grading.vignetteIntensity = 1;  // corners darker than the centre
  const auto vignette = frame();
  EXPECT_LT(at(vignette, 2, 2)[0] + 40, at(colour, 2, 2)[0]);
  EXPECT_NEAR(at(vignette, kW / 2, kH / 2)[0], at(colour, kW / 2, kH / 2)[0], 3);
  grading.vignetteIntensity = 0;
  grading.toneMapping = carpark::ToneMapping::ACES;
  const auto aces = frame();
  EXPECT_NE(at(aces, kW / 2, kH / 2)[0], at(colour, kW / 2, kH / 2)[0]);
  grading.setEnabled(false);
  const auto off = frame();
  EXPECT_NEAR(at(off, kW / 2, kH / 2)[0], 204, 2);  // 0.8 as drawn
}

TEST_F(EffectsPicture, EffectsThatShareTheFinalBlendEachKeepTheirOwnPicture) {
  // Bloom and shafts that add nothing leave the grading's picture as it was alone, and
  // with everything off the picture comes back as drawn.
  camera->clearFlags = CameraClear::Skybox;
  object("Box", unlit({0.8f, 0.3f, 0.1f, 1}), {-1, 1, 0}, {1.5f, 1.5f, 1.5f});
  object("Box", unlit(Color::white()), {1.5f, 1, 0}, {0.5f, 0.5f, 0.5f});
  const auto plain = frame();
  auto& grading = camera->object().addComponent<carpark::MobileColorGrading>();
  grading.toneMapping = carpark::ToneMapping::None;
  grading.Saturation = 0.5f;
  grading.vignetteIntensity = 0.8f;
  const auto graded = frame();
  Bloom& bloom = camera->object().addComponent<Bloom>();
  bloom.intensity = 0;
  SunShafts& shafts = camera->object().addComponent<SunShafts>();
  SceneObject& sun = world.create("Sun");
  sun.transform().setPosition({0, 3, 60});
  shafts.sunTransform = Ref<SceneObject>(&sun);
  shafts.intensity = 0;
  const auto shared = frame();
  int worst = 0;
  for (size_t i = 0; i < graded.size(); ++i)
    if (i % 4 != 3) worst = std::max(worst, std::abs(int(graded[i]) - int(shared[i])));
  EXPECT_LE(worst, 1);
  // Glowing again, it differs; and everything off gives the picture back.
  bloom.intensity = 1;
  EXPECT_NE(frame(), graded);
  for (Component* c : {static_cast<Component*>(&grading), static_cast<Component*>(&bloom),
                       static_cast<Component*>(&shafts)})
    c->setEnabled(false);
  EXPECT_EQ(frame(), plain);
}

TEST_F(EffectsPicture, AMirrorShowsTheRedBoxInFrontOfIt) {
  // A mirror facing the camera (its up along -z) and, behind the camera, a red box it
  // faces: the mirror's middle shows red.
  auto& mirror = mirrorGlass({0, 1, 0});
  object("Box", unlit(Color::red()), {0, 1, -9}, {4, 4, 1});
  const auto picture = frame();
  const auto c = at(picture, kW / 2, kH / 2);
  EXPECT_GT(c[0], 120);
  EXPECT_LT(c[1], 40);
  ASSERT_TRUE(mirror.m_ReflectionTexture);
  mirror.setEnabled(false);
  const auto off = frame();
  EXPECT_LT(at(off, kW / 2, kH / 2)[0], 80);  // no reflection: the dark glass
}

TEST_F(EffectsPicture, AMirrorOffCentreShowsWhatEachPartOfItFaces) {
  // A 3 m glass to the right of the view, facing the camera, and behind the camera a red
  // wall that its left half sees and its right half misses: the picture, drawn for the
  // glass's part of the screen only, lands on the glass the right way round.
  auto& mirror = mirrorGlass({2.5f, 1, 0});
  // Seen from the camera, glass point x reflects to 2.7 x at the wall: x < 2.4 hits it.
  object("Box", unlit(Color::red()), {3.25f, 1, -9}, {6.5f, 6, 1});
  const auto picture = frame();
  auto onGlass = [&](float x) {
    const Vec3 p = camera->worldToScreenPoint({x, 1, 0});
    return at(picture, static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y));
  };
  EXPECT_GT(onGlass(1.5f)[0], 120) << "the left half shows the wall";
  EXPECT_LT(onGlass(1.5f)[1], 40);
  EXPECT_LT(onGlass(3.5f)[0], 60) << "the right half shows the dark beyond it";
  ASSERT_TRUE(mirror.m_ReflectionTexture);
  EXPECT_LT(mirror.m_ReflectionTexture->width(), 256) << "the picture is the glass's size";
}

TEST_F(EffectsPicture, ThePlanarReflectionShowsTheBoxInTheFloorBelowIt) {
  // A grey floor box with its top at y = 0, a red box standing on it, the camera above
  // looking down at them: the floor just in front of the box shows red once reflected.
  object("Box", unlit({0.3f, 0.3f, 0.3f, 1}), {0, -0.5f, 0}, {20, 1, 20});
  object("Box", unlit(Color::red()), {0, 0.5f, 4});
  camera->transform().setPosition({0, 2, -2});
  camera->transform().lookAt({0, 0, 3});
  SceneObject& plane = world.create("FloorMirror");
  const Vec3 below = camera->worldToScreenPoint({0, -0.45f, 3.5f});  // the box's mirror image
  const int x = static_cast<int>(below.x), y = kH - static_cast<int>(below.y);
  const auto plain = frame();
  auto& planar = camera->object().addComponent<carpark::PlanarReflectionManagers>();
  planar.reflectionPlane = Ref<SceneObject>(&plane);
  planar.floorMaterial = assets->get<Material>("ReflectiveFloor");
  planar.reflectionFactor = 0.5f;
  frame();
  const auto reflected = frame();
  EXPECT_NEAR(at(plain, x, y)[0], 77, 3);  // the grey floor
  EXPECT_GT(at(reflected, x, y)[0], at(plain, x, y)[0] + 50);
  EXPECT_LT(at(reflected, x, y)[1], at(plain, x, y)[1] + 3);
  // Above the box, where only the far floor is seen, nothing red appears.
  const Vec3 top = camera->worldToScreenPoint({0, 1.2f, 4});
  EXPECT_LT(at(reflected, static_cast<int>(top.x), kH - static_cast<int>(top.y))[0], 90);
  // With an image effect on the camera the reflection still lies under the box (it goes
  // into the picture before the effect) and the effect runs over it: grey, from red.
  const Vec3 box = camera->worldToScreenPoint({0, 0.5f, 3.5f});
  auto& grading = camera->object().addComponent<carpark::MobileColorGrading>();
  grading.toneMapping = carpark::ToneMapping::None;
  grading.vignetteIntensity = 0;
  grading.Saturation = 0;
  const auto graded = frame();
  const auto onBox = at(graded, static_cast<int>(box.x), kH - static_cast<int>(box.y));
  EXPECT_NEAR(onBox[0], onBox[1], 2);
  EXPECT_GT(onBox[0], 60);  // the box's red as grey (0.3 of 255), not the floor's
  const auto g = at(graded, x, y);
  EXPECT_NEAR(g[0], g[1], 2);
  EXPECT_GT(g[0], at(plain, x, y)[0] * 0.3f + 15);  // the reflected red, as grey
}

TEST_F(EffectsPicture, TheReflectionOfARenderedFloorLiesOnItsPartOfTheScreen) {
  // The reflecting plane carries the floor's own renderer (an 8 m grey square): the second
  // scene is drawn for the floor's part of the screen, and the box shows in it there.
  SceneObject& plane = world.create("Floor");
  plane.transform().setPosition({0, 0, 3});
  plane.transform().setLocalScale({0.8f, 1, 0.8f});
  auto& floor = plane.addComponent<MeshRenderer>();
  floor.mesh = assets->get<Mesh>("Plane");
  floor.materials = {unlit({0.3f, 0.3f, 0.3f, 1})};
  object("Box", unlit(Color::red()), {0, 0.5f, 4});
  camera->transform().setPosition({0, 2, -2});
  camera->transform().lookAt({0, 0, 3});
  const Vec3 below = camera->worldToScreenPoint({0, -0.45f, 3.5f});
  const int x = static_cast<int>(below.x), y = kH - static_cast<int>(below.y);
  const auto plain = frame();
  auto& planar = camera->object().addComponent<carpark::PlanarReflectionManagers>();
  planar.reflectionPlane = Ref<SceneObject>(&plane);
  planar.floorMaterial = assets->get<Material>("ReflectiveFloor");
  planar.reflectionFactor = 0.5f;
  frame();
  const auto reflected = frame();
  EXPECT_LT(planar.floorRect.y1 - planar.floorRect.y0, 0.95f) << "only the floor's part";
  EXPECT_GT(at(reflected, x, y)[0], at(plain, x, y)[0] + 50);
  EXPECT_LT(at(reflected, x, y)[1], at(plain, x, y)[1] + 3);
  // The black beyond the floor's far edge stays black.
  const Vec3 beyond = camera->worldToScreenPoint({0, 0, 30});
  EXPECT_LT(at(reflected, static_cast<int>(beyond.x), kH - 1 - static_cast<int>(beyond.y))[0], 20);
}

}  // namespace
