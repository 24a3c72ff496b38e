// The OpenGL 3.3 core backend: lit, shadowed, instanced drawing of what the render module
// culled, the sky, render-texture targets, image-effect passes and the screen layer. Needs
// the context current on the calling thread for its whole life.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/GlFunctions.h"
#include "platform/render/RenderBackend.h"

namespace platform {

class GlBackend : public RenderBackend {
 public:
  /// Loads the GL functions through `loader` with the context current. Throws
  /// std::runtime_error when a function is missing or the built-in programs fail.
  explicit GlBackend(gl::ProcLoader loader);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  /// "4.5 (Core Profile) Mesa ..." and the renderer's name, for the log.
  std::string describe() const;

  /// Where linked programs are kept between runs, when the driver can hand them out
  /// (program binaries); empty, the default, keeps none. Set before the backend is made.
  static void setProgramCacheDir(std::filesystem::path dir);
  /// Program binary formats the driver offers (0: no cache is kept), and how many
  /// programs this process read from the cache and how many it linked from source.
  static int programBinaryFormats();
  static int programsFromCache();
  static int programsCompiled();

  void beginFrame(int width, int height) override;
  void drawCamera(const CameraView& view) override;
  void finishCamera(const CameraView& view) override;
  void drawViewportQuad(const CameraView& view, const Material& material,
                        const std::array<Vec3, 4>& corners,
                        const std::array<Vec2, 4>& uvs) override;
  void drawScreen(const DrawList2D& list, int width, int height) override;
  void endFrame() override;
  void finish() override;
  /// Reads the screen's back buffer: call after the frame is drawn, before it is shown.
  bool readScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;

  /// Multisampling of what cameras draw to the screen: 0, 2, 4 or 8 samples (others are
  /// rounded down); applies from the next frame.
  void setSamples(int samples);
  /// Share of the screen's size (each way, 0.5..1) cameras drawing to the screen draw at;
  /// the picture is scaled up into the window under the screen layer. Applies from the
  /// next frame.
  void setRenderScale(float scale);

  /// Draw calls issued in the last frame (after batching).
  int drawCalls() const;
  /// Render textures with a GPU copy (freed a few frames after their last holder lets go).
  int renderTargets() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
