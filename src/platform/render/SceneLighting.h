// Scene data's way to set the scene's lighting environment (RenderSettings): a component
// whose values are copied into the scene's settings when it is enabled.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace platform {

class SceneLighting : public Component {
 public:
  Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
  /// A sky material; null keeps the built-in gradient sky.
  std::shared_ptr<Material> skybox;
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
  float fogDensity = 0.01f;

  void onEnable() override;
};

}  // namespace platform
