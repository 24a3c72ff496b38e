#include "platform/ui/CanvasWalk.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

namespace platform {

namespace {

void walkObject(const SceneObject& object, const RectLayout& layout,
                const std::function<void(Graphic&, const RectLayout&)>& visit) {
  for (auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) visit(*g, layout);
  for (const SceneObject* child : object.children())
    if (child->activeInHierarchy()) walkObject(*child, layoutChild(layout, *child), visit);
}

void walkObjectForDrawing(
    const SceneObject& object, RectLayout layout, const ControlLook& inherited,
    const std::function<void(Graphic&, const RectLayout&, const ControlLook&)>& visit) {
  const ControlLook look = controlLook(object, inherited, layout);
  for (auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
      visit(*g, layout, look);
  for (const SceneObject* child : object.children())
    if (child->activeInHierarchy())
      walkObjectForDrawing(*child, layoutChild(layout, *child), look, visit);
}

// Sliders are left out: a slider that is not interactable is a gauge (an experience bar),
// not a control switched off, and one that is dragged must stay under the finger.
const Selectable* pressableControl(const SceneObject& object) {
  for (auto& c : object.components()) {
    auto* s = dynamic_cast<const Selectable*>(c.get());
    // A control that swaps pictures brings its own look for each state; one without a
    // transition asked for none.
    if (!s || !s->isActiveAndEnabled() || s->transition != Transition::ColorTint) continue;
    if (dynamic_cast<const Button*>(s) || dynamic_cast<const Toggle*>(s) ||
        dynamic_cast<const Dropdown*>(s))
      return s;
  }
  return nullptr;
}

}  // namespace

ControlLook controlLook(const SceneObject& object, const ControlLook& inherited,
                        RectLayout& layout) {
  ControlLook look = inherited;
  const Selectable* control = pressableControl(object);
  if (!control) return look;
  const SelectionState state = control->state();
  if (state == SelectionState::Disabled) {
    look.disabled = true;
  } else if (state == SelectionState::Pressed && !look.disabled) {
    look.press = 1;
    // Shrunk about its centre and moved down, in its own space (y up), so a turned
    // control sinks along its own axes.
    const Rect& r = layout.rect;
    const Vec2 centre = r.center();
    const float k = 1.0f - ControlLook::kShrink;
    const Vec2 sunk = centre - Vec2{0, r.height * ControlLook::kSink};
    layout.toScreen = layout.toScreen * Affine2::translation(sunk) *
                      Affine2::scaling({k, k}) * Affine2::translation(-centre);
  }
  return look;
}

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

void walkCanvasesForDrawing(
    const Scene& scene, Vec2 screenSize,
    const std::function<void(Graphic&, const RectLayout&, const ControlLook&)>& visit) {
  for (Canvas* canvas : sortedRootCanvases(scene))
    walkObjectForDrawing(canvas->object(), canvas->rootLayout(screenSize), ControlLook{}, visit);
}

}  // namespace platform
