// Mirrors and the planar reflection, headless: what they render and hand to materials,
// and what they free.
#include <gtest/gtest.h>

#include <memory>

#include "effects/MirrorReflection.h"
#include "effects/PlanarReflectionManagers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Shader.h"
#include "support/World.h"

using namespace platform;
using namespace carpark;

namespace {

class Reflections : public ::testing::Test {
 protected:
  void SetUp() override {
    module = &RenderModule::installHeadless(world.engine());
    SceneObject& cam = world.create("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 2, -5});
    camera = &cam.addComponent<Camera>();
  }
  const HeadlessBackend& backend() { return static_cast<HeadlessBackend&>(module->backend()); }
  // A mirror at `at` facing the camera (its up, the surface normal, along -z).
  MirrorReflection& mirror(Vec3 at, Vec3 euler = {-90, 0, 0}) {
    SceneObject& o = world.create("Mirror");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(makePlane(2, 1));
    r.materials = {std::make_shared<Material>(builtinShader("Reflective/Planar"))};
    return o.addComponent<MirrorReflection>();
  }
  int reflectionDraws() {
    int n = 0;
    for (const auto& d : backend().draws()) n += d.toTexture ? 1 : 0;
    return n;
  }

  testsupport::World world;
  RenderModule* module = nullptr;
  Camera* camera = nullptr;
};

TEST_F(Reflections, AMirrorSeenRendersOnceIntoItsTextureAndHandsItToItsMaterial) {
  MirrorReflection& m = mirror({0, 2, 0});
  world.frames(1);
  EXPECT_EQ(reflectionDraws(), 1);
  ASSERT_TRUE(m.m_ReflectionTexture);
  EXPECT_EQ(m.m_ReflectionTexture->width(), 256);
  auto* r = m.object().getComponent<MeshRenderer>();
  EXPECT_EQ(r->materials[0]->getTexture("_ReflectionTex").renderTexture, m.m_ReflectionTexture);
  ASSERT_EQ(m.m_ReflectionCameras.size(), 1u);
  Camera* reflection = m.m_ReflectionCameras.begin()->second.camera.get();
  ASSERT_NE(reflection, nullptr);
  // Layer 4 is never reflected, whatever the mask says.
  EXPECT_FALSE(reflection->drawsLayer(MirrorReflection::kHiddenLayer));
  EXPECT_TRUE(reflection->drawsLayer(0));
  EXPECT_FALSE(reflection->enabled());
  EXPECT_FALSE(MirrorReflection::s_InsideRendering);
}

TEST_F(Reflections, TwoFacingMirrorsEachRenderOncePerFrameInsteadOfRecursing) {
  mirror({0, 2, 0});
  mirror({0, 2, 4}, {90, 0, 0});
  world.frames(3);
  // The camera sees both; each mirror's reflection sees the other, which does not update.
  EXPECT_LE(reflectionDraws(), 2);
  EXPECT_GE(reflectionDraws(), 1);
}

TEST_F(Reflections, ANewTextureSizeReplacesTheTextureAtTheNextRender) {
  MirrorReflection& m = mirror({0, 2, 0});
  world.frames(1);
  std::weak_ptr<RenderTexture> old = m.m_ReflectionTexture;
  Quality::of(world.engine()).mirrorSize = 1024;  // the quality's cap above the mirror's
  m.m_TextureSize = 512;
  world.frames(1);
  EXPECT_EQ(m.m_ReflectionTexture->width(), 512);
  EXPECT_EQ(m.m_ReflectionTexture->height(), 512);
  EXPECT_TRUE(old.expired());
}

TEST_F(Reflections, SwitchingAMirrorOffUnbindsAndFreesAndOnAgainRebuilds) {
  MirrorReflection& m = mirror({0, 2, 0});
  world.frames(1);
  auto* r = m.object().getComponent<MeshRenderer>();
  std::weak_ptr<RenderTexture> texture = m.m_ReflectionTexture;
  const int live = RenderTexture::liveCount();
  m.setEnabled(false);
  world.frames(1);
  EXPECT_TRUE(r->materials[0]->getTexture("_ReflectionTex").empty());
  EXPECT_TRUE(texture.expired());
  EXPECT_EQ(RenderTexture::liveCount(), live - 1);
  EXPECT_TRUE(m.m_ReflectionCameras.empty());
  EXPECT_EQ(world.scene().findComponents<Camera>(true).size(), 1u);
  m.setEnabled(true);
  world.frames(1);
  EXPECT_TRUE(m.m_ReflectionTexture);
  EXPECT_EQ(m.m_ReflectionCameras.size(), 1u);
}

TEST_F(Reflections, TheReflectionCameraOfAViewerThatIsGoneIsDropped) {
  MirrorReflection& m = mirror({0, 2, 0});
  SceneObject& second = world.create("Second");
  second.transform().setPosition({1, 2, -5});
  second.addComponent<Camera>();
  world.frames(1);
  EXPECT_EQ(m.m_ReflectionCameras.size(), 2u);
  world.scene().destroy(second);
  world.frames(2);
  EXPECT_EQ(m.m_ReflectionCameras.size(), 1u);
  EXPECT_EQ(world.scene().findComponents<Camera>(true).size(), 2u);  // main and its reflection
}

TEST_F(Reflections, AMirrorPaysOnlyWhenItsGlassShows) {
  // The camera at (0, 2, -5) looking along +z; each case one mirror, counted over 3 frames.
  struct Case {
    const char* what;
    Vec3 at;
    Vec3 euler;
    int passes;
  };
  for (const Case& c : {Case{"facing the camera", {0, 2, 0}, {-90, 0, 0}, 3},
                        Case{"seen from behind", {0, 2, 0}, {90, 0, 0}, 0},
                        Case{"behind the camera", {0, 2, -9}, {90, 0, 0}, 0},
                        Case{"beside the view", {30, 2, 0}, {-90, 0, 0}, 0}}) {
    MirrorReflection& m = mirror(c.at, c.euler);
    world.frames(3);
    EXPECT_EQ(m.m_Renders, c.passes) << c.what;
    EXPECT_EQ(reflectionDraws(), c.passes > 0 ? 1 : 0) << c.what;  // in the last frame
    world.scene().destroy(m.object());
    world.frames(1);
  }
}

TEST_F(Reflections, AMirrorsPictureFollowsItsSizeOnScreenAndItsRate) {
  // A 2 m glass 5 m ahead covers about a fifth of a 1280-pixel-wide screen, with its margin
  // over 256 pixels: 512 (a power of two) under the 512 cap; far off it needs fewer.
  MirrorReflection& m = mirror({0, 2, 0});
  m.m_TextureSize = 512;
  Quality::of(world.engine()).mirrorSize = 1024;
  world.frames(1);
  ASSERT_TRUE(m.m_ReflectionTexture);
  EXPECT_EQ(m.m_ReflectionTexture->width(), 512);
  m.transform().setPosition({0, 2, 40});
  world.frames(1);
  EXPECT_LE(m.m_ReflectionTexture->width(), 128);
  // The quality's cap holds under the mirror's own.
  m.transform().setPosition({0, 2, 0});
  Quality::of(world.engine()).mirrorSize = 32;
  world.frames(1);
  EXPECT_LE(m.m_ReflectionTexture->width(), 32);
  // So small a picture is drawn every other frame, even when the quality asks for every one.
  int before = m.m_Renders;
  world.frames(8);
  EXPECT_EQ(m.m_Renders - before, 4);
  // Every third frame: 9 frames draw it 3 times.
  Quality::of(world.engine()).mirrorEveryNthFrame = 3;
  before = m.m_Renders;
  world.frames(9);
  EXPECT_EQ(m.m_Renders - before, 3);
  // The material learns which part of the screen the picture covers.
  auto* r = m.object().getComponent<MeshRenderer>();
  const Material::Vector4 rect = r->materials[0]->getVector("_ReflectionRect");
  EXPECT_GT(rect[0], 0.3f);
  EXPECT_LT(rect[2], 0.3f);
}

TEST_F(Reflections, TheFloorReflectionDrawsOnlyTheFloorsPartOfTheScreen) {
  // A 10 m floor from 5 m to 15 m ahead of the camera, 2 m below its eye.
  SceneObject& floor = world.create("Floor");
  floor.transform().setPosition({0, 0, 10});
  auto& r = floor.addComponent<MeshRenderer>();
  r.mesh = std::make_shared<Mesh>(makePlane(10, 10));
  auto& planar = camera->object().addComponent<PlanarReflectionManagers>();
  planar.reflectionPlane = Ref<SceneObject>(&floor);
  planar.floorMaterial = std::make_shared<Material>(builtinShader("Reflective/PlanarScreen"));
  // Looking ahead, the floor fills a band under the horizon only.
  world.frames(2);
  EXPECT_EQ(reflectionDraws(), 1);
  EXPECT_EQ(backend().viewportQuads(), 1);
  EXPECT_GT(planar.floorRect.y0, 0.2f);
  EXPECT_LT(planar.floorRect.y1, 0.5f);
  EXPECT_LT(planar.renderTarget->height(), 720 / 2 / 2);
  // Looking back, the floor is off screen: no second scene, no quad.
  camera->transform().setEulerAngles({0, 180, 0});
  world.frames(1);
  EXPECT_EQ(reflectionDraws(), 0);
  EXPECT_EQ(backend().viewportQuads(), 0);
  // From below the floor, nothing either.
  camera->transform().setEulerAngles({0, 0, 0});
  camera->transform().setPosition({0, -2, -5});
  world.frames(1);
  EXPECT_EQ(reflectionDraws(), 0);
  // A bare plane (no renderer) reaches as far as the camera sees: looking level from above
  // it, everything under the horizon, the screen's lower half.
  camera->transform().setPosition({0, 2, -5});
  world.scene().destroy(r);
  world.frames(2);
  EXPECT_EQ(reflectionDraws(), 1);
  EXPECT_NEAR(planar.floorRect.y0, 0.0f, 1e-4f);
  EXPECT_NEAR(planar.floorRect.y1, 0.5f, 0.02f);
  EXPECT_NEAR(planar.floorRect.x0, 0.0f, 1e-4f);
  EXPECT_NEAR(planar.floorRect.x1, 1.0f, 1e-4f);
}

TEST_F(Reflections, ReflectionMatrixMirrorsPointsAboutThePlane) {
  // The plane y = 1 (normal up, w = -1): a point 3 m above it lands 3 m below.
  const Mat4 m = MirrorReflection::CalculateReflectionMatrix({0, 1, 0, -1});
  const Vec3 p = m.multiplyPoint({2, 4, 5});
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, -2, 1e-5);
  EXPECT_NEAR(p.z, 5, 1e-5);
}

TEST_F(Reflections, PlanarQuadLiesFlatAndRepeatedLoadsKeepTheTextureCountFlat) {
  for (const Vec3& c : PlanarReflectionManagers::kQuadCorners) EXPECT_EQ(c.z, 0.0f);
  const int before = RenderTexture::liveCount();
  for (int load = 0; load < 4; ++load) {
    SceneObject& floor = world.create("Floor");
    auto& planar = camera->object().addComponent<PlanarReflectionManagers>();
    planar.reflectionPlane = Ref<SceneObject>(&floor);
    planar.floorMaterial = std::make_shared<Material>(builtinShader("Reflective/PlanarScreen"));
    world.frames(2);
    EXPECT_EQ(backend().viewportQuads(), 1);
    EXPECT_EQ(reflectionDraws(), 1);
    EXPECT_EQ(RenderTexture::liveCount(), before + 1);
    // What a level reload does to it: the component and the floor go.
    world.scene().destroy(planar);
    world.scene().destroy(floor);
    world.frames(1);
    EXPECT_EQ(RenderTexture::liveCount(), before);
    EXPECT_EQ(world.scene().findComponents<Camera>(true).size(), 1u);
  }
}

TEST_F(Reflections, ReloadingASceneWithMirrorsAndAPlanarFloorLeavesNoTextureBehind) {
  // A level with a main camera carrying the planar reflection, a mirror it sees and a
  // second one in the reflection's view: every load makes its textures and cameras, every
  // unload frees them all.
  world.engine().registerScene("Level", [](Scene& scene) {
    SceneObject& floor = scene.createObject("Floor");
    SceneObject& cam = scene.createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 2, -5});
    cam.addComponent<Camera>();
    auto& planar = cam.addComponent<PlanarReflectionManagers>();
    planar.reflectionPlane = Ref<SceneObject>(&floor);
    planar.floorMaterial = std::make_shared<Material>(builtinShader("Reflective/PlanarScreen"));
    for (float z : {0.0f, 3.0f}) {
      SceneObject& o = scene.createObject("Mirror");
      o.transform().setPosition({0, 2, z});
      o.transform().setEulerAngles({-90, 0, 0});
      auto& r = o.addComponent<MeshRenderer>();
      r.mesh = std::make_shared<Mesh>(makePlane(2, 1));
      r.materials = {std::make_shared<Material>(builtinShader("Reflective/Planar"))};
      o.addComponent<MirrorReflection>();
    }
  });
  ASSERT_TRUE(world.engine().loadSceneNow("Level"));
  world.frames(3);
  const int loaded = RenderTexture::liveCount();
  for (int load = 0; load < 3; ++load) {
    ASSERT_TRUE(world.engine().loadSceneNow("Level"));
    world.frames(3);
    EXPECT_EQ(RenderTexture::liveCount(), loaded);
    EXPECT_FALSE(MirrorReflection::s_InsideRendering);
  }
  ASSERT_TRUE(world.engine().loadSceneNow("Level"));
  world.scene().destroy(*world.scene().find("Camera"));
  for (SceneObject* o : world.scene().roots()) world.scene().destroy(*o);
  world.frames(1);
  EXPECT_EQ(RenderTexture::liveCount(), loaded - 3);  // the two mirrors' and the floor's
}

}  // namespace
