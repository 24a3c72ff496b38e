// Bloom, an image effect on a camera: what is brighter than `threshold` is cut out at a
// quarter of the size, blurred down through `iterations` ever smaller pictures and back
// up, and added onto the picture. The settings panel switches it with setEnabled; while
// disabled the picture is left exactly as drawn.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

class Bloom : public Component {
 public:
  /// Brightness (the largest of r, g, b, 0..1) above which a pixel glows.
  float threshold = 0.8f;
  /// How strongly the glow is added.
  float intensity = 1.0f;
  /// Halvings of the blur (1..6): more spreads the glow wider.
  int iterations = 2;
  /// Distance between blur taps, in texels of each picture.
  float blurSpread = 1.0f;

  void onImageEffect(ImageEffectContext& context) override;

 private:
  // One material per pass kind, made on first use: bright, down, up.
  std::shared_ptr<Material> bright_, down_, up_;
};

}  // namespace platform
