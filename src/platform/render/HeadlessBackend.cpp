/*
 * Records what it is handed instead of drawing it. beginFrame empties the record and each
 * drawCamera appends one entry, so the record covers a single frame only if beginFrame opens every
 * frame.
 */
#include "platform/render/HeadlessBackend.h"

#include <algorithm>

#include "platform/render/Shader.h"

namespace platform {

void HeadlessBackend::beginFrame(int /*width*/, int /*height*/) {
  draws_.clear();
  screenQuads_ = 0;
  viewportQuads_ = 0;
}

void HeadlessBackend::drawCamera(const CameraView& view) {
  CameraDraw draw{view.camera,
                  view.itemCount,
                  static_cast<int>(view.lamps.size()),
                  view.target != nullptr,
                  {}};
  for (const ImageEffectPass& pass : view.effects) {
    std::set<std::string, std::less<>> keywords;
    // With no shader, or a shader that lists no keywords, nothing is filtered out. Otherwise a
    // material with A and B on, under a shader listing only B, records just B.
    const Shader* shader = pass.material->shader().get();
    // The keywords that make the variant, as the GL backend picks them.
    for (const std::string& k : pass.material->keywords())
      if (!shader || shader->keywords.empty() ||
          std::find(shader->keywords.begin(), shader->keywords.end(), k) != shader->keywords.end())
        keywords.insert(k);
    draw.effects.push_back({pass.material->shaderName(), std::move(keywords), pass.downsample});
  }
  draws_.push_back(std::move(draw));
}

void HeadlessBackend::drawScreen(const DrawList2D& list, int /*width*/, int /*height*/) {
  // Assigned, not added up: a second screen layer replaces the first count.
  screenQuads_ = static_cast<int>(list.quads.size());
}

}  // namespace platform
