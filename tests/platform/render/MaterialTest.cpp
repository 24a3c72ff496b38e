// Materials' named properties and a renderer's own copy of its material.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Shader.h"
#include "support/World.h"

using namespace platform;

namespace {

// Each call fills its own asset table, so no two tests share a Material. The table is gone once
// this returns, so the material has to keep the shader it reads its defaults from.
std::shared_ptr<Material> standard() {
  Assets assets;
  installRenderAssets(assets);
  return std::make_shared<Material>(assets.get<Shader>("Standard"));
}

TEST(MaterialTest, UnsetPropertiesReadTheShadersDefaults) {
  auto m = standard();
  EXPECT_EQ(m->color(), Color::white());
  EXPECT_FLOAT_EQ(m->getFloat("_Intensity"), 1.0f);
  EXPECT_EQ(m->getColor("_EmissionColor"), Color(0, 0, 0, 0));
  EXPECT_TRUE(m->hasProperty("_Intensity"));
  EXPECT_FALSE(m->hasProperty("_NoSuchThing"));
  // A name the shader does not know reads as white / 0 rather than failing.
  EXPECT_EQ(m->getColor("_NoSuchThing"), Color::white());
  EXPECT_FLOAT_EQ(m->getFloat("_NoSuchThing"), 0.0f);
}

TEST(MaterialTest, NamedValuesAreKeptAndEachChangeBumpsTheVersion) {
  auto m = standard();
  // Read before the first change, so that the comparison below counts just the six setter calls.
  uint64_t v = m->version();
  m->setColor({0.2f, 0.3f, 0.4f, 1});
  m->setFloat("_Intensity", 2.5f);
  m->setColor("_TintColor", {1, 0, 0, 0.5f});
  m->setTextureOffset("_MainTex", {0.25f, -1});
  m->setTextureScale("_MainTex", {2, 3});
  m->enableKeyword("_EMISSION");
  EXPECT_EQ(m->color(), Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_FLOAT_EQ(m->getFloat("_Intensity"), 2.5f);
  EXPECT_EQ(m->getColor("_TintColor"), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(m->getTextureOffset("_MainTex"), Vec2(0.25f, -1));
  EXPECT_EQ(m->getTextureScale("_MainTex"), Vec2(2, 3));
  EXPECT_TRUE(m->isKeywordEnabled("_EMISSION"));
  // Six setters ran, so the version must reach at least v + 6. One that stored its value without a
  // bump would leave it at v + 5 and fail here; a setter that bumps twice would still pass.
  EXPECT_GT(m->version(), v + 5);
  m->disableKeyword("_EMISSION");
  EXPECT_FALSE(m->isKeywordEnabled("_EMISSION"));
}

TEST(MaterialTest, ATextureAndItsOffsetStayTogether) {
  auto m = standard();
  auto picture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
  // The offset goes in before there is a picture, so setTexture must fill the slot without
  // resetting the offset already there.
  m->setTextureOffset("_MainTex", {0.5f, 0});
  m->setTexture("_MainTex", picture);
  EXPECT_EQ(m->getTexture("_MainTex").picture, picture);
  EXPECT_EQ(m->getTextureOffset("_MainTex"), Vec2(0.5f, 0));
  auto target = std::make_shared<RenderTexture>(8, 8);
  // A render texture under the same name takes the picture's place: the slot must not go on
  // holding both.
  m->setTexture("_MainTex", target);
  EXPECT_EQ(m->getTexture("_MainTex").renderTexture, target);
  EXPECT_EQ(m->getTexture("_MainTex").picture, nullptr);
}

TEST(MaterialTest, ARenderersMaterialIsItsOwnCopyMadeOnce) {
  testsupport::World world;
  auto shared = standard();
  auto& a = world.create("A").addComponent<MeshRenderer>();
  auto& b = world.create("B").addComponent<MeshRenderer>();
  // Both renderers start from the same pointer, so a colour set through one would show in the
  // other if material() handed out the shared object.
  a.materials = {shared};
  b.materials = {shared};
  Material* own = a.material();
  own->setColor({0, 1, 0, 1});
  EXPECT_EQ(a.material(), own);  // the same copy every time
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(b.sharedMaterial(), shared);
  // A material swapped in later is copied again before it is changed.
  a.setSharedMaterial(shared);
  // The copy made earlier must not outlive the swap, and the new material must not be handed out
  // directly, or the next edit would reach every renderer sharing it.
  EXPECT_NE(a.material(), shared.get());
}

TEST(MaterialTest, TheAssetTableNamesMeshesMaterialsAndAnyHexColour) {
  Assets assets;
  installRenderAssets(assets);
  for (const char* mesh : {"Box", "Cylinder", "Cone", "Sphere", "Plane", "Quad", "Wedge", "Wheel",
                           "CarBody", "TrafficCone"})
    EXPECT_NE(assets.get<Mesh>(mesh), nullptr) << mesh;
  auto lamp = assets.get<Material>("BrakeLamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_FLOAT_EQ(lamp->getFloat("_Intensity"), 0.0f);  // dark until lit
  auto orange = assets.get<Material>("#FF8000");
  ASSERT_NE(orange, nullptr);
  // The middle pair of digits is green: hex 80 is 128, so the channel reads 128 / 255, about
  // 0.502.
  EXPECT_NEAR(orange->color().g, 128 / 255.0f, 1e-6f);
  // Two more digits give the alpha, and an alpha below FF must pick a see-through shader.
  EXPECT_TRUE(assets.get<Material>("#FF800080")->shader()->transparent());
  // In turn: too few digits, letters that are not hex, no leading #, and too many digits. Each
  // must give null, not a colour made from the part that could be read.
  for (const char* bad : {"#FF80", "#GG8000", "FF8000", "#FF8000FF00"})
    EXPECT_EQ(assets.get<Material>(bad), nullptr) << bad;
}

}  // namespace
