// Visiting a scene's UI in draw order: root canvases by sortOrder (equal orders in
// creation order), then each canvas's objects depth first in hierarchy order, laying out
// every rectangle on the way. Drawing and hit-testing share it, so they always agree.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;
class Graphic;
class Scene;
class SceneObject;

/// The look a control on `object` gives it and everything under it, on top of `inherited`
/// (a disabled panel's buttons stay grey); the layout is moved for a pressed control.
ControlLook controlLook(const SceneObject& object, const ControlLook& inherited,
                        RectLayout& layout);

/// Enabled root canvases on active objects, in draw order.
std::vector<Canvas*> sortedRootCanvases(const Scene& scene);

/// Calls `visit` for every enabled graphic on an active object under the root canvases,
/// back to front, with its layout on a screen of `screenSize` pixels. Hit-testing walks
/// this way: a pressed button keeps the rectangle it was pressed in.
void walkCanvases(const Scene& scene, Vec2 screenSize,
                  const std::function<void(Graphic&, const RectLayout&)>& visit);

/// The same walk for drawing: each graphic also gets the look of the control above it,
/// and a pressed control's graphics are laid out where it has sunk to.
void walkCanvasesForDrawing(
    const Scene& scene, Vec2 screenSize,
    const std::function<void(Graphic&, const RectLayout&, const ControlLook&)>& visit);

}  // namespace platform
