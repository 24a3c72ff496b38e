// Sun shafts, an image effect on a camera: the sky around the sun's place on the screen
// (where the depth shows nothing was drawn) is blurred outward from the sun, so rays
// stream past whatever stands in front of it, and laid over the picture in the camera's
// final blend. The settings
// panel switches it with setEnabled; while disabled, or while the sun is behind the
// camera, the picture is left exactly as drawn.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {

class SceneObject;

class SunShafts : public Component {
 public:
  /// Where the sun stands; empty: far away against the brightest directional light.
  Ref<SceneObject> sunTransform;
  Color sunColor{1.0f, 0.92f, 0.75f, 1.0f};
  float intensity = 1.0f;
  /// Length of the rays' blur (each of two passes reaches further toward the sun).
  float blurRadius = 2.5f;
  /// How far from the sun, in screen widths, the sky still gives rays.
  float maxRadius = 0.75f;

  void onImageEffect(ImageEffectContext& context) override;
  /// The sun's place in the camera's viewport (0..1, z the distance in front); false when
  /// there is no sun or it is behind the camera.
  bool sunViewportPosition(const class Camera& camera, Vec3& out) const;

 private:
  // The bright sky found and blurred a first time (the final gather blurs it further).
  std::shared_ptr<Material> mask_;
};

}  // namespace platform
