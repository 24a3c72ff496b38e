// Screen-space drawing handed from the UI (canvases, overlay labels) to the renderer:
// textured, tinted quads in window pixels (origin top left, y down), drawn in order
// after the scene, each optionally clipped to a rectangle.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct Quad2D {
  /// Corners in window pixels: top-left, top-right, bottom-right, bottom-left. Four
  /// corners rather than a rectangle so rotated UI (a steering wheel) draws too.
  Vec2 corners[4];
  /// Texture coordinates for the same corners (0..1, v down).
  Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Color color = Color::white();
  /// nullptr draws a flat colour.
  std::shared_ptr<const Texture> texture;
  /// When the texture is a glyph atlas holding coverage in its alpha channel only.
  bool alphaOnly = false;
  /// Scissor rectangle (x, y, width, height) in window pixels; width < 0 means none.
  float clip[4] = {0, 0, -1, -1};
};

/// Rebuilt every frame by the UI; the renderer draws and then clears it.
struct DrawList2D {
  std::vector<Quad2D> quads;
  void clear() { quads.clear(); }
};

}  // namespace platform

namespace platform {

class Scene;

/// Engine-wide list of screen layers (UI canvases, overlay labels). In step 5 the
/// renderer, after the cameras, asks each layer in order to add its quads for a screen of
/// `screenSize` pixels, then draws the list. Headless runs build the list too (so layout,
/// hit-testing and overlay steps run) and skip the drawing.
struct ScreenLayers {
  using Layer = std::function<void(Scene& scene, DrawList2D& list, Vec2 screenSize)>;
  std::vector<Layer> layers;

  /// The engine's layers, installed empty on first use.
  static ScreenLayers& of(Engine& engine) {
    if (ScreenLayers* l = engine.find<ScreenLayers>()) return *l;
    return engine.provide(std::make_unique<ScreenLayers>());
  }
};

}  // namespace platform
