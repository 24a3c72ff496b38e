// What a camera's onImageEffect step receives: the camera whose picture is finished, and
// a list of full-screen passes to run over it. A pass is a material whose "_MainTex" is
// the picture so far; passes run in the order added.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"

namespace platform {

class Camera;

struct ImageEffectContext {
  Camera& camera;
  std::vector<std::shared_ptr<Material>> passes;

  void addPass(std::shared_ptr<Material> pass) {
    if (pass) passes.push_back(std::move(pass));
  }
};

}  // namespace platform
