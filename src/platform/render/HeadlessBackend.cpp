#include "platform/render/HeadlessBackend.h"

namespace platform {

void HeadlessBackend::beginFrame(int /*width*/, int /*height*/) {
  draws_.clear();
  screenQuads_ = 0;
  viewportQuads_ = 0;
}

void HeadlessBackend::drawCamera(const CameraView& view) {
  draws_.push_back({view.camera, static_cast<int>(view.items.size()),
                    static_cast<int>(view.lamps.size()), view.target != nullptr});
}

void HeadlessBackend::drawScreen(const DrawList2D& list, int /*width*/, int /*height*/) {
  screenQuads_ = static_cast<int>(list.quads.size());
}

}  // namespace platform
