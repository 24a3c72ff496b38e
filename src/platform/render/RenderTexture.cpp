/*
 * Holds a render texture's size and a process-wide count of live objects, raised on construction
 * and lowered on destruction.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
std::atomic<int> liveTextures{0};
}  // namespace

int RenderTexture::liveCount() {
  return liveTextures.load();
}

RenderTexture::~RenderTexture() {
  --liveTextures;
}

// Depth bits round up to 0, 16 or 24: 8 gives 16, 17 gives 24.
RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depthBits_(depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24)),
      name_(std::move(name)) {
  ++liveTextures;
}

void RenderTexture::setSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // An unchanged size keeps the version, so backends keep their copy.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  ++version_;
}

}  // namespace platform
