// What a camera's onImageEffect step receives: the camera whose picture is finished, and
// a list of full-screen passes to run over it. A pass is a material whose "_MainTex" is
// the picture so far; passes run in the order added. A pass may draw into a smaller
// picture (blurs), and a picture may be given a name, so that a later pass reads it under
// a texture property of that name (a bloom adds its blur back onto the picture it started
// from). Every pass may also read the camera's depth as "_CameraDepthTexture" (1 where
// nothing was drawn, the sky) and the size of its "_MainTex" as the uniform uMainTexel
// (1/width, 1/height, width, height).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Material.h"

namespace platform {

class Camera;

struct ImageEffectPass {
  std::shared_ptr<Material> material;
  /// The pass draws into a picture this many times smaller each way (1: full size). The
  /// last pass of a camera always draws full size into the camera's target.
  int downsample = 1;
  /// Names later passes of this camera read this pass's picture under.
  std::vector<std::string> names;
  /// Earlier pictures this pass reads under texture properties of other names: property,
  /// then the picture's name (one material serves passes that read different pictures).
  std::vector<std::pair<std::string, std::string>> inputs;
};

struct ImageEffectContext {
  Camera& camera;
  std::vector<ImageEffectPass> passes;
  /// Names for the camera's own picture, before any pass.
  std::vector<std::string> sourceNames;

  void addPass(std::shared_ptr<Material> pass, int downsample = 1,
               std::vector<std::pair<std::string, std::string>> inputs = {}) {
    if (pass)
      passes.push_back({std::move(pass), downsample < 1 ? 1 : downsample, {}, std::move(inputs)});
  }
  /// Names the picture so far (the last pass's, or the camera's own before any pass).
  void nameCurrent(std::string name) {
    if (passes.empty())
      sourceNames.push_back(std::move(name));
    else
      passes.back().names.push_back(std::move(name));
  }
};

}  // namespace platform
