// The UI's part of the frame: in the event step it turns this frame's mouse and touches
// into pointer events for the active scene's canvases; in the render step it adds two
// screen layers, the canvases (by sortOrder) and then the components' overlay labels.
//
// Add it after the modules that feed Input (the window, a scripted input), since modules
// run in the order added.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"

namespace platform {

class UiModule : public EngineModule {
 public:
  /// Adds the module and its screen layers once; later calls return the same module.
  static UiModule& install(Engine& engine);

  void beginFrame(Engine& engine) override;
};

/// Adds every canvas's graphics of `scene`, back to front, for a screen of `screenSize`.
void drawCanvases(Scene& scene, DrawList2D& list, Vec2 screenSize);
/// Runs onOverlay of every active component of `scene` in creation order.
void drawOverlays(Scene& scene, DrawList2D& list, Vec2 screenSize);

}  // namespace platform
