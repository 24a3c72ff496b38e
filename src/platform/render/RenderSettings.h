// A scene's lighting environment: the ambient light, the sky drawn behind everything,
// and fog. A scene service (scene.service<RenderSettings>()), so each scene starts with
// the defaults: a gradient sky, soft blue-grey ambient light and no fog.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"

namespace platform {

struct RenderSettings : SceneService {
  explicit RenderSettings(Scene& /*scene*/) {}

  Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
  /// A material with a sky shader; null uses the built-in gradient sky.
  std::shared_ptr<Material> skybox;
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
  /// Exponential-squared fog density per metre.
  float fogDensity = 0.01f;
};

}  // namespace platform
