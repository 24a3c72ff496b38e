#include "effects/MobileColorGrading.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/data/Assets.h"
#include "platform/render/ImageEffect.h"

namespace carpark {

using namespace platform;

namespace {

void choose(Material& m, bool on, const char* onKeyword, const char* offKeyword) {
  m.disableKeyword(on ? offKeyword : onKeyword);
  m.enableKeyword(on ? onKeyword : offKeyword);
}

}  // namespace

void MobileColorGrading::Load() {
  Assets* assets = engine().find<Assets>();
  if (!assets) return;
  shader = assets->get<Shader>("Hidden/Morvane/ColorGrading");
  auto resource = assets->get<Material>("ColorGrading");
  // The pass changes its material every frame: a copy, so other cameras keep theirs.
  colorMaterial = resource ? std::make_shared<Material>(*resource) : nullptr;
  if (colorMaterial && shader) colorMaterial->setShader(shader);
}

void MobileColorGrading::onEnable() {
  if (!colorMaterial) Load();
}

void MobileColorGrading::onStart() {
  Load();
}

void MobileColorGrading::applyTo(Material& m) const {
  m.setColor("_Color", {R / 1000.0f, G / 1000.0f, B / 1000.0f, 1.0f});
  m.setFloat("_Contrast", Contrast);
  m.setFloat("_Gamma", Gamma);
  m.setFloat("_Exposure", Exposure);
  m.setFloat("_VignetteIntensity", vignetteIntensity);
  m.setFloat("_Saturation", Saturation);
  choose(m, Saturation > 0.0f, "SaturN_ON", "SaturN_OFF");
  choose(m, vignetteIntensity != 0.0f, "Vignette_ON", "Vignette_OFF");
  choose(m, toneMapping == ToneMapping::ACES, "ACES_ON", "ACES_OFF");
}

void MobileColorGrading::onImageEffect(ImageEffectContext& context) {
  if (!colorMaterial || !colorMaterial->shader()) return;
  applyTo(*colorMaterial);
  // The built-in grading is a part of the camera's final blend (its own pass when the other
  // effects are off): the same keyword pairs pick its variant there, and the gamma curve
  // is left out when the gamma is 1. A grading shader of another make runs as a pass of
  // its own.
  if (colorMaterial->shader() != builtinShader("Hidden/Morvane/ColorGrading")) {
    context.addPass(colorMaterial);
    return;
  }
  Material& blend = context.joinFinalBlend("FINAL_GRADING");
  applyTo(blend);
  if (std::fabs(Gamma - 1.0f) > 1e-4f) blend.enableKeyword("FINAL_GAMMA");
}

}  // namespace carpark
