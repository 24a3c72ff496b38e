// The renderer's part of the frame (step 5): culls every enabled camera's view (frustum,
// culling mask), sends onVisible / onInvisible as renderers come into and go out of all
// views, then per camera in depth order sends onBeforeDraw to what it sees, collects image
// effects, has the backend draw it, sends onCameraDrawn and then has the effects run; last,
// the screen layers (UI, overlays) are built and drawn. The same module runs headless with a
// backend that draws nothing, so visibility and the draw steps behave the same without a screen.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderBackend.h"

namespace platform {

class Camera;
class MeshRenderer;

/// Figures of the last frame (for benchmarks and the frame-time counter).
struct RenderStats {
  int cameras = 0;
  /// Sub-mesh draws handed to the backend, over all cameras (before batching).
  int items = 0;
  /// Shadow casters handed to the backend (none for a backend that draws nothing).
  int shadowCasters = 0;
  /// CPU time of the whole render step, culling and backend included.
  double milliseconds = 0.0;
};

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(std::unique_ptr<RenderBackend> backend);
  ~RenderModule() override;

  /// Adds a render module with `backend` to the engine and makes sure the Screen and
  /// ScreenLayers services exist. The engine owns the module.
  static RenderModule& install(Engine& engine, std::unique_ptr<RenderBackend> backend);
  /// The same with the headless backend.
  static RenderModule& installHeadless(Engine& engine);

  RenderBackend& backend() { return *backend_; }
  const RenderStats& stats() const { return stats_; }

  void render(Engine& engine, Scene& scene) override;
  /// Culls and draws one camera now (Camera::render), with onBeforeDraw and
  /// onCameraDrawn, outside the camera order.
  void renderCamera(Scene& scene, Camera& camera);
  /// Lays a quad with `material` over the picture of the camera being drawn; for its
  /// onCameraDrawn step. Corners in the target's unit square (x right, y up). False (and
  /// nothing drawn) outside a camera's onCameraDrawn.
  bool drawViewportQuad(const Material& material, const std::array<Vec3, 4>& corners,
                        const std::array<Vec2, 4>& uvs);

 private:
  struct Candidate;
  struct CullIndex;
  /// The scene's drawable renderers with their world boxes; `unseen` marks each not yet
  /// seen this frame.
  std::vector<Candidate> gatherRenderers(Scene& scene, bool unseen) const;
  /// `recheck`: the list was gathered earlier in the frame; skip renderers switched off since.
  CameraView cull(Scene& scene, Camera& camera, const std::vector<Candidate>& renderers,
                  bool recheck) const;
  void drawView(CameraView& view);

  std::unique_ptr<RenderBackend> backend_;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Material> defaultSky_;
  std::vector<Ref<MeshRenderer>> visible_;
  DrawList2D screenList_;
  RenderStats stats_;
  Engine* engine_ = nullptr;
  CameraView* drawn_ = nullptr;
  /// The renderers gathered for the frame being rendered; nullptr outside render().
  const std::vector<Candidate>* frameRenderers_ = nullptr;
  /// The scene's playChanges() when they were gathered.
  uint64_t framePlayChanges_ = 0;
  /// A tree over the boxes of the frame's renderers, kept while the list holds the same
  /// renderers; culling asks it instead of testing every box.
  std::unique_ptr<CullIndex> index_;
};

}  // namespace platform
