// A light shaft that fades out as the camera comes close: while on screen, the alpha of
// its "_TintColor" is the distance to the camera over `multiplier` (full at that
// distance, more beyond it; not clamped).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace carpark {

class ShaftVolume : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target;
  platform::Material* mat = nullptr;
  platform::Color mainColor;
  float multiplier = 100.0f;
  float distance = 0.0f;
  bool canCompute = false;
  /// Declared for scene data; nothing reads them.
  float MaxDistance = 0.0f;
  platform::Vec3 eulerAngleOffset;

  void onStart() override;
  void onVisible() override { canCompute = true; }
  void onInvisible() override { canCompute = false; }
  void onFrame() override;
};

}  // namespace carpark
