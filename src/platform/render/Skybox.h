// A camera's own sky: on the camera's object, its material replaces the scene's sky for
// that camera when it clears to the sky (a reflection camera copying its viewer's sky).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

class Skybox : public Component {
 public:
  /// A material with a sky shader; null leaves the scene's sky.
  std::shared_ptr<Material> material;
};

}  // namespace platform
