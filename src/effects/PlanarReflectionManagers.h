// A planar reflection for the main camera (the garage's glossy floor): after the camera has
// drawn, a mirrored copy of it (mirrored about the local x-z plane of `reflectionPlane`)
// draws the part of the screen the floor's renderer covers (all of it when the plane has no
// renderer; nothing when the floor is off screen) into a texture of
// `Quality::reflectionScale` of the screen's size each way (mirrors in its view are not
// drawn again), and one quad over that part with `floorMaterial` lays that texture over
// the picture; "_reflectionFactor" (a value every shader may read)
// sets the strength. The camera and texture are made at start and freed with the
// component, so reloading a level leaves no texture behind.
#pragma once

#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace carpark {

class PlanarReflectionManagers : public platform::Component {
 public:
  platform::Ref<platform::Camera> reflectionCam;
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::SceneObject> reflectionPlane;
  std::shared_ptr<platform::RenderTexture> renderTarget;
  std::shared_ptr<platform::Material> floorMaterial;
  float reflectionFactor = 0.5f;
  /// The floor's part of the main camera's screen this frame (0..1, y up).
  platform::ScreenRect floorRect;

  void onStart() override;
  void onFrame() override;
  void onCameraDrawn() override;
  void onDestroy() override;

  void RenderReflection();
  void DrawQuad();

  /// The quad's corners (unit square of the screen) and texture coordinates, in order:
  /// the texture runs right to left, since the mirrored camera sees the scene reversed.
  static const std::array<platform::Vec3, 4> kQuadCorners;
  static const std::array<platform::Vec2, 4> kQuadUVs;
};

}  // namespace carpark
