#include "platform/ui/CanvasWalk.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

namespace {

void walkObject(const SceneObject& object, const RectLayout& layout,
                const std::function<void(Graphic&, const RectLayout&)>& visit) {
  for (auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) visit(*g, layout);
  for (const SceneObject* child : object.children())
    if (child->activeInHierarchy()) walkObject(*child, layoutChild(layout, *child), visit);
}

}  // namespace

std::vector<Canvas*> sortedRootCanvases(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.findComponents<Canvas>())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

void walkCanvases(const Scene& scene, Vec2 screenSize,
                  const std::function<void(Graphic&, const RectLayout&)>& visit) {
  for (Canvas* canvas : sortedRootCanvases(scene))
    walkObject(canvas->object(), canvas->rootLayout(screenSize), visit);
}

}  // namespace platform
