// The backend of runs without a screen: draws nothing, but keeps what each camera of the
// last frame was handed, so tests can check culling and camera order.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace platform {

class HeadlessBackend : public RenderBackend {
 public:
  struct CameraDraw {
    Camera* camera = nullptr;
    int items = 0;
    int lamps = 0;
    bool toTexture = false;
    /// The image-effect passes run over its picture: each pass's shader name and the
    /// keywords that pick its variant.
    struct Pass {
      std::string shader;
      std::set<std::string, std::less<>> keywords;
      int downsample = 1;
    };
    std::vector<Pass> effects;
  };
  /// The cameras drawn since the frame began, in drawing order.
  const std::vector<CameraDraw>& draws() const { return draws_; }
  /// Quads in the last screen layer.
  int screenQuads() const { return screenQuads_; }
  /// Quads laid over camera pictures since the frame began.
  int viewportQuads() const { return viewportQuads_; }

  void beginFrame(int width, int height) override;
  void drawCamera(const CameraView& view) override;
  bool drawsItems() const override { return false; }
  void drawScreen(const DrawList2D& list, int width, int height) override;
  void drawViewportQuad(const CameraView&, const Material&, const std::array<Vec3, 4>&,
                        const std::array<Vec2, 4>&) override {
    ++viewportQuads_;
  }

 private:
  std::vector<CameraDraw> draws_;
  int screenQuads_ = 0;
  int viewportQuads_ = 0;
};

}  // namespace platform
