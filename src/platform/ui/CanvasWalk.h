// Visiting a scene's UI in draw order: root canvases by sortOrder (equal orders in
// creation order), then each canvas's objects depth first in hierarchy order, laying out
// every rectangle on the way. Drawing and hit-testing share it, so they always agree.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;
class Graphic;
class Scene;

/// Enabled root canvases on active objects, in draw order.
std::vector<Canvas*> sortedRootCanvases(const Scene& scene);

/// Calls `visit` for every enabled graphic on an active object under the root canvases,
/// back to front, with its layout on a screen of `screenSize` pixels.
void walkCanvases(const Scene& scene, Vec2 screenSize,
                  const std::function<void(Graphic&, const RectLayout&)>& visit);

}  // namespace platform
