// The colour grading on the main camera: exposure, tone curve, contrast, colour tint,
// gamma, saturation and vignette in one full-screen pass (the camera's final blend, shared
// with bloom and sun shafts when they are on). The switches are keyword pairs that pick
// shader variants. The settings panel switches the component with
// setEnabled; without its material (the resource "ColorGrading") the picture passes
// through unchanged.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace carpark {

enum class ToneMapping { ACES = 0, None = 1 };

class MobileColorGrading : public platform::Component {
 public:
  ToneMapping toneMapping = ToneMapping::ACES;
  std::shared_ptr<platform::Material> colorMaterial;
  std::shared_ptr<const platform::Shader> shader;
  float Exposure = 1.0f;
  float Contrast = 1.0f;
  float Saturation = 1.0f;
  float Gamma = 1.0f;
  float vignetteIntensity = 0.5f;
  float R = 0.0f;
  float G = 0.0f;
  float B = 0.0f;

  void onEnable() override;
  void onStart() override;
  void onImageEffect(platform::ImageEffectContext& context) override;

  /// Writes the fields and keywords into `m` (what each frame's pass does first).
  void applyTo(platform::Material& m) const;

 private:
  void Load();
};

}  // namespace carpark
