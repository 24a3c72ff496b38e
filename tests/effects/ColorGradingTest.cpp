// The grading pass: its keyword pairs (exactly one of each on, and the pass the renderer
// is handed carries them as its variant), its colour tint, a missing material, and the
// one full-size pass it shares with bloom and sun shafts.
#include <gtest/gtest.h>

#include <memory>

#include "effects/MobileColorGrading.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SunShafts.h"
#include "support/World.h"

using namespace platform;
using carpark::MobileColorGrading;
using carpark::ToneMapping;

namespace {

// Checks the grading pass through what the headless backend records, so no picture is drawn. SetUp
// builds one camera with the grading component; each test then changes the component's fields,
// runs a frame and reads the camera's entry in the backend's draw list or the material. The frame
// in between is what carries field values into the keywords and material, so a check made before
// it would see the previous state. GoogleTest makes a new fixture for each test, so a material
// dropped or a keyword switched on in one does not reach the next.
class ColorGrading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets go in before the component, which loads its material from them by the name
    // "ColorGrading".
    installRenderAssets(world.engine().provide(std::make_unique<Assets>()));
    module = &RenderModule::installHeadless(world.engine());
    SceneObject& cam = world.create("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    grading = &cam.addComponent<MobileColorGrading>();
  }
  // The cast is unchecked and holds only because SetUp installs the headless module.
  const HeadlessBackend& backend() { return static_cast<HeadlessBackend&>(module->backend()); }

  testsupport::World world;
  RenderModule* module = nullptr;
  MobileColorGrading* grading = nullptr;
};

TEST_F(ColorGrading, EachKeywordPairHasExactlyOneOnAndTheDrawnVariantMatches) {
  struct Case {
    float saturation, vignette;
    ToneMapping tone;
    const char *satur, *vignetteKeyword, *aces;
  };
  // The rows pin two different thresholds. Saturation counts as on only above zero: 0.001 is on, 0
  // and -1 are off. The vignette is off at exactly zero, so both 1e-6 and -0.2 turn it on.
  const Case cases[] = {
      {0.0f, 0.5f, ToneMapping::ACES, "SaturN_OFF", "Vignette_ON", "ACES_ON"},
      {0.001f, 0.5f, ToneMapping::ACES, "SaturN_ON", "Vignette_ON", "ACES_ON"},
      {-1.0f, 0.0f, ToneMapping::None, "SaturN_OFF", "Vignette_OFF", "ACES_OFF"},
      {1.0f, 1e-6f, ToneMapping::None, "SaturN_ON", "Vignette_ON", "ACES_OFF"},
      {1.0f, -0.2f, ToneMapping::ACES, "SaturN_ON", "Vignette_ON", "ACES_ON"},
  };
  // A keyword the shader is not built for makes no variant of its own.
  world.frames(1);
  // It stays on for all the rows, so the exact set comparison below would fail if it were passed
  // on to the drawn pass.
  grading->colorMaterial->enableKeyword("SOMETHING_ELSE");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saturation << " " << c.vignette);
    grading->Saturation = c.saturation;
    grading->vignetteIntensity = c.vignette;
    grading->toneMapping = c.tone;
    world.frames(1);
    ASSERT_EQ(backend().draws().size(), 1u);
    ASSERT_EQ(backend().draws()[0].effects.size(), 1u);
    // Alone, the grading is the camera's final blend with only its part on.
    const auto& pass = backend().draws()[0].effects[0];
    EXPECT_EQ(pass.shader, "Hidden/FinalBlend");
    // Comparing whole sets also proves the other half of each pair is off. The rows share one
    // material, so a SaturN_ON left over from the second row would show up as a fifth keyword in
    // the third.
    const std::set<std::string, std::less<>> expected{"FINAL_GRADING", c.satur, c.vignetteKeyword,
                                                      c.aces};
    EXPECT_EQ(pass.keywords, expected);
    for (const char* k : {c.satur, c.vignetteKeyword, c.aces})
      EXPECT_TRUE(grading->colorMaterial->isKeywordEnabled(k)) << k;
  }
}

// Values on both sides of one are tried, 2.2 and 0.5. The exact sets in the test above have no
// FINAL_GAMMA, so they rely on Gamma starting at one.
TEST_F(ColorGrading, TheGammaCurveIsAVariantOnlyWhenTheGammaIsNotOne) {
  for (float gamma : {1.0f, 2.2f, 0.5f}) {
    grading->Gamma = gamma;
    world.frames(1);
    ASSERT_EQ(backend().draws()[0].effects.size(), 1u);
    EXPECT_EQ(backend().draws()[0].effects[0].keywords.count("FINAL_GAMMA"),
              gamma == 1.0f ? 0u : 1u)
        << gamma;
  }
}

TEST_F(ColorGrading, WithBloomAndSunShaftsOnlyOnePassIsFullSize) {
  SceneObject& cam = grading->object();
  cam.addComponent<Bloom>();
  SunShafts& shafts = cam.addComponent<SunShafts>();
  SceneObject& sun = world.create("Sun");
  sun.transform().setPosition({0, 5, 100});  // ahead of the camera, which looks along +z
  shafts.sunTransform = Ref<SceneObject>(&sun);
  world.frames(1);
  // This refers into the current frame's draw list, so it is read only before the next frame;
  // later checks fetch the list again.
  const auto& effects = backend().draws()[0].effects;
  ASSERT_GE(effects.size(), 3u);
  for (size_t i = 0; i + 1 < effects.size(); ++i) EXPECT_GT(effects[i].downsample, 1) << i;
  const auto& last = effects.back();
  EXPECT_EQ(last.shader, "Hidden/FinalBlend");
  for (const char* k :
       {"FINAL_BLOOM", "FINAL_SHAFTS", "FINAL_GRADING", "SaturN_ON", "Vignette_ON", "ACES_ON"})
    EXPECT_EQ(last.keywords.count(k), 1u) << k;
  // Each effect switched off leaves the others' parts.
  shafts.setEnabled(false);
  world.frames(1);
  EXPECT_EQ(backend().draws()[0].effects.back().keywords.count("FINAL_SHAFTS"), 0u);
  EXPECT_EQ(backend().draws()[0].effects.back().keywords.count("FINAL_BLOOM"), 1u);
  // Bloom goes last because back() needs at least one pass left: with shafts and grading off,
  // bloom still supplies it, and only then is the list expected to be empty.
  grading->setEnabled(false);
  world.frames(1);
  EXPECT_EQ(backend().draws()[0].effects.back().keywords.count("FINAL_GRADING"), 0u);
  cam.getComponent<Bloom>()->setEnabled(false);
  world.frames(1);
  EXPECT_TRUE(backend().draws()[0].effects.empty());
}

TEST_F(ColorGrading, TheTintIsInThousandthsAndTheFieldsReachTheMaterial) {
  // 1000 thousandths gives a red of 1.0. Green and blue are left at their defaults and come out as
  // 0, while alpha is 1 regardless.
  grading->R = 1000;
  grading->Contrast = 1.3f;
  world.frames(1);
  ASSERT_TRUE(grading->colorMaterial);
  const Color c = grading->colorMaterial->getColor("_Color");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 0.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_FLOAT_EQ(grading->colorMaterial->getFloat("_Contrast"), 1.3f);
}

TEST_F(ColorGrading, WithoutItsMaterialThePicturePassesThroughAndOffMeansNoPass) {
  world.frames(1);
  EXPECT_EQ(backend().draws()[0].effects.size(), 1u);
  grading->setEnabled(false);
  world.frames(1);
  EXPECT_TRUE(backend().draws()[0].effects.empty());
  grading->setEnabled(true);
  grading->colorMaterial.reset();
  // Dropping the component's own pointer is not enough, since enabling would load the material
  // again; the stored entry has to be null before the switch off and on.
  world.engine().find<Assets>()->add<Material>("ColorGrading", nullptr);
  grading->setEnabled(false);
  grading->setEnabled(true);  // reloads: the resource is gone
  world.frames(1);
  EXPECT_FALSE(grading->colorMaterial);
  // The component is still enabled here, so the empty list comes from the missing material and not
  // from the switch tested above.
  EXPECT_TRUE(backend().draws()[0].effects.empty());
}

}  // namespace
