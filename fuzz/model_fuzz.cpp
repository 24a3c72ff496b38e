// Fuzzes the model loader (.glb and .gltf bytes, no folder to read buffers or pictures from)
// with small limits. A success must hold meshes whose arrays agree and whose indices stay
// inside their vertices, materials for every sub-mesh and a node tree without strays; a
// refusal must say why in one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ModelLimits limits;
  limits.maxFileBytes = 1 << 20;
  limits.maxVertices = 1 << 16;
  limits.maxIndices = 1 << 18;
  limits.maxPictureSize = 512;
  limits.maxPictureBytes = 8u << 20;
  std::string error;
  auto model = platform::loadModel(data, size, "models/Fuzz.glb", {}, error, limits);
  if (!model) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (size_t i = 0; i < model->meshes.size(); ++i) {
    const platform::Mesh& m = *model->meshes[i];
    if (!m.validate().empty()) std::abort();
    if (m.vertices.size() > limits.maxVertices) std::abort();
    for (int k : model->meshMaterials[i])
      if (k < 0 || size_t(k) >= model->materials.size()) std::abort();
  }
  for (const platform::ModelNode& n : model->nodes) {
    if (n.mesh >= int(model->meshes.size())) std::abort();
    for (int c : n.children)
      if (c < 0 || size_t(c) >= model->nodes.size()) std::abort();
  }
  return 0;
}
