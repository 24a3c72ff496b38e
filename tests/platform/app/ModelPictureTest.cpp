// Physically based materials in the real GL backend (SDL's offscreen driver here), drawn from
// a glTF file made in the test: a node tree with one mesh of two primitives, each sphere with
// its own textured material. A smooth metal sphere mirrors the sky's colour, a rough one only
// its blur; a spot lamp (a headlight) lights the ground in its cone, not behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/app/Window.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/data/AssetsLocation.h"
#include "platform/data/Blueprint.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"
#include "support/GlbWriter.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "support/World.h"

using namespace platform;
using testsupport::GlbWriter;

namespace {

constexpr int kW = 320, kH = 180;

// Root > Spheres (one mesh: a smooth and a rough metal sphere, each its own primitive and
// textured material) and Ground (a square of rough white), in the file's frame.
std::vector<uint8_t> testFile() {
  GlbWriter w;
  const GlbWriter::Shape ball = GlbWriter::sphere(1.0f, 24, 32);
  auto shifted = [&](float dx) {
    std::vector<GlbWriter::V3> p = ball.p;
    for (auto& v : p) v[0] += dx;
    return p;
  };
  const int nrm = w.vec3s(ball.n);
  const int uv = w.vec2s(ball.uv);
  const int idx = w.indices(ball.i);
  const int white = w.texture(testsupport::pngBytes(4, 4, 0xffffffffu));
  auto textured = [&](float roughness) {
    return w.material({1, 1, 1, 1}, 1.0f, roughness,
                      {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", white}}}}}});
  };
  // File x is mirrored into ours: the smooth sphere at file x = +1.3 ends up on our left.
  const int spheres = w.mesh(
      {GlbWriter::primitive(
           {{"POSITION", w.positions(shifted(1.3f))}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}, idx,
           textured(0.02f)),
       GlbWriter::primitive(
           {{"POSITION", w.positions(shifted(-1.3f))}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}, idx,
           textured(1.0f))},
      "Spheres");
  const float g = 20.0f;
  const int ground = w.mesh({GlbWriter::primitive(
      {{"POSITION", w.positions({{-g, 0, -g}, {g, 0, -g}, {g, 0, g}, {-g, 0, g}})},
       {"NORMAL", w.vec3s({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}})}},
      w.indices({0, 2, 1, 0, 3, 2}), w.material({0.8f, 0.8f, 0.8f, 1}, 0.0f, 0.9f))});
  const int s = w.node("Spheres", spheres, {}, {0, 1.0f, 0});
  const int gr = w.node("Ground", ground);
  w.roots({w.node("Root", -1, {s, gr})});
  return w.glb();
}

class PhysicalPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeFile(dir.path() / "models" / "Test.glb", testFile());
    before = assetsDir();
    setAssetsDir(dir.path());
    assets = &world.engine().provide(std::make_unique<Assets>());
    installRenderAssets(*assets);
    registerRenderComponents(registry);
    try {
      window = &Window::open(world.engine(), WindowConfig{kW, kH});
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no window here: " << e.what();
    }
    window->setCapture(true);
    ReadOptions options;
    options.registry = &registry;
    options.assetsDir = dir.path();
    auto bp = readText(options, R"({"objects": [{"name": "Model", "model": "models/Test.glb"}]})",
                       "Test");
    ASSERT_TRUE(bp->ok()) << bp->errorSummary();
    bp->instantiate(world.scene(), nullptr, assets);
    SceneObject& cam = world.create("Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<Camera>();
  }
  void TearDown() override { setAssetsDir(before); }

  std::vector<uint8_t> frame() {
    world.frames(1);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window->lastFrame(rgba, w, h));
    return rgba;
  }
  // The colour where a world point shows (screen rows from the top).
  std::array<int, 3> at(const std::vector<uint8_t>& rgba, Vec3 world) const {
    const Vec3 p = camera->worldToScreenPoint(world);
    const int x = std::clamp(static_cast<int>(p.x), 0, kW - 1);
    const int y = std::clamp(kH - 1 - static_cast<int>(p.y), 0, kH - 1);
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }

  testsupport::TempDir dir;
  std::filesystem::path before;
  testsupport::World world;
  Registry registry;
  Assets* assets = nullptr;
  Window* window = nullptr;
  Camera* camera = nullptr;
};

}  // namespace

TEST_F(PhysicalPicture, ASmoothMetalSphereMirrorsTheSkyARoughOneDoesNot) {
  // A sky of strong blue above and brown below, no sun: metal shows only what it reflects.
  auto sky = std::make_shared<Material>(*assets->get<Material>("Default"));
  sky->setShader(assets->get<Shader>("Skybox/Gradient"));
  sky->setColor("_SkyColor", {0.05f, 0.25f, 1.0f, 1});
  sky->setColor("_HorizonColor", {0.7f, 0.7f, 0.7f, 1});
  sky->setColor("_GroundColor", {0.45f, 0.25f, 0.1f, 1});
  camera->object().addComponent<Skybox>().material = sky;
  camera->clearFlags = CameraClear::Skybox;
  camera->transform().setPosition({0, 1, -6});
  camera->transform().setRotation(Quat::identity());
  world.scene().find("/Model/Root/Ground")->setActive(false);

  const auto rgba = frame();
  // Near the top of each sphere the view ray bounces up into the sky.
  const auto smooth = at(rgba, {-1.3f, 1.85f, -0.5f});
  const auto rough = at(rgba, {1.3f, 1.85f, -0.5f});
  EXPECT_GT(smooth[2], smooth[0] + 60) << "the smooth sphere is sky blue at the top";
  EXPECT_LT(rough[2] - rough[0], (smooth[2] - smooth[0]) / 2)
      << "the rough sphere shows the sky's blur, not its blue";
  // Near its bottom the smooth one mirrors the brown ground of the sky instead.
  const auto below = at(rgba, {-1.3f, 0.15f, -0.5f});
  EXPECT_GT(below[0], below[2]) << "the smooth sphere's lower half mirrors the brown below";
}

TEST_F(PhysicalPicture, AHeadlightLightsTheGroundInFrontAndNotBehind) {
  world.scene().service<RenderSettings>().ambientLight = Color::black();
  world.scene().find("/Model/Root/Spheres")->setActive(false);
  camera->clearFlags = CameraClear::SolidColor;
  camera->clearColor = Color::black();
  camera->transform().setPosition({8, 9, 0});
  camera->transform().setRotation(Quat::lookRotation(Vec3{-8, -9, 0}.normalized()));
  SceneObject& lamp = world.create("HeadLamp");
  lamp.transform().setPosition({0, 0.7f, 0});
  lamp.transform().setRotation(Quat::euler(15, 0, 0));  // forward (+z), a little down
  auto& light = lamp.addComponent<Light>();
  light.type = LightType::Spot;
  light.range = 14;
  light.spotAngle = 50;
  light.intensity = 3;

  const auto rgba = frame();
  const auto front = at(rgba, {0, 0, 4});
  const auto behind = at(rgba, {0, 0, -4});
  const auto side = at(rgba, {4, 0, 0.5f});
  EXPECT_GT(front[0], 60) << "the road ahead is lit";
  EXPECT_LT(behind[0], 10) << "behind the lamp stays dark";
  EXPECT_LT(side[0], 10) << "outside the cone stays dark";
}

TEST_F(PhysicalPicture, EachObjectTakesItsNearestLampsUpToTheBudget) {
  world.scene().service<RenderSettings>().ambientLight = Color::black();
  world.scene().find("/Model/Root/Spheres")->setActive(false);
  camera->clearFlags = CameraClear::SolidColor;
  camera->clearColor = Color::black();
  camera->transform().setPosition({0, 14, -0.01f});
  camera->transform().setRotation(Quat::lookRotation(Vec3::down(), Vec3::forward()));
  auto lamp = [&](const char* name, Vec3 at, Color c) {
    SceneObject& o = world.create(name);
    o.transform().setPosition(at);
    auto& l = o.addComponent<Light>();
    l.type = LightType::Point;
    l.color = c;
    l.range = 4;
    l.intensity = 2;
  };
  lamp("Near", {0, 1, 0}, Color::red());
  lamp("Far", {6, 1, 0}, Color::green());
  for (int budget : {1, 2}) {
    Quality::of(world.engine()).lampsPerObject = budget;
    const auto rgba = frame();
    EXPECT_GT(at(rgba, {0, 0, 0})[0], 60) << "the nearest lamp lights the ground, budget "
                                           << budget;
    if (budget == 1) {
      EXPECT_LT(at(rgba, {6, 0, 0})[1], 10) << "one lamp per object: the farther one is left out";
    } else {
      EXPECT_GT(at(rgba, {6, 0, 0})[1], 60) << "two per object: both light it";
    }
  }
}

TEST_F(PhysicalPicture, AStandardMaterialKeepsItsColourAndTakesTheSkyLight) {
  // A red box of the scenes' own "Red" under a white sun from above and a blue sky, no
  // ambient: the top shows its red; the side the sun does not reach is not black but lit
  // by the sky, bluer than the top.
  world.scene().service<RenderSettings>().ambientLight = Color::black();
  world.scene().find("/Model/Root/Spheres")->setActive(false);
  world.scene().find("/Model/Root/Ground")->setActive(false);
  auto sky = std::make_shared<Material>(*assets->get<Material>("Default"));
  sky->setShader(assets->get<Shader>("Skybox/Gradient"));
  sky->setColor("_SkyColor", {0.1f, 0.3f, 1.0f, 1});
  sky->setColor("_HorizonColor", {0.2f, 0.4f, 1.0f, 1});
  sky->setColor("_GroundColor", {0.1f, 0.3f, 1.0f, 1});
  camera->object().addComponent<Skybox>().material = sky;
  camera->clearFlags = CameraClear::Skybox;
  SceneObject& sun = world.create("Sun");
  sun.transform().setRotation(Quat::euler(80, 0, 0));  // down, a little forward
  sun.addComponent<Light>().type = LightType::Directional;
  SceneObject& box = world.create("Box");
  box.transform().setLocalScale({2, 2, 2});
  auto& r = box.addComponent<MeshRenderer>();
  r.mesh = assets->get<Mesh>("Box");
  r.materials = {assets->get<Material>("Red")};
  camera->transform().setPosition({0, 4, 5});
  camera->transform().setRotation(Quat::lookRotation(Vec3{0, -4, -5}.normalized()));

  const auto rgba = frame();
  const auto top = at(rgba, {0, 1, 0});
  const auto shade = at(rgba, {0, 0, 1});  // the face toward the camera, away from the sun
  EXPECT_GT(top[0], 150) << "the sunlit top keeps its red";
  EXPECT_GT(top[0], top[1] + 100);
  EXPECT_GT(top[0], top[2] + 80);
  EXPECT_GT(shade[0] + shade[1] + shade[2], 30) << "the shaded side takes the sky's light";
  EXPECT_GT(shade[2] * top[0], top[2] * shade[0]) << "and it is bluer than the sunlit top";
  // The quality's classic shading for them: the same red in the sun, no sky in the shade.
  Quality::of(world.engine()).physicalStandard = false;
  const auto classic = frame();
  EXPECT_GT(at(classic, {0, 1, 0})[0], 150);
  const auto dark = at(classic, {0, 0, 1});
  EXPECT_LT(dark[0] + dark[1] + dark[2], 15) << "no sky light in the classic shading";
}
