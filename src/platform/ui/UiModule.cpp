/*
 * Joins the UI to the engine. install puts the module and its two draw layers in place, beginFrame
 * hands input to the active scene's EventSystem, and the layer functions wrap the draw list in a
 * context for graphics and components to draw into.
 */
#include "platform/ui/UiModule.h"

#include <memory>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OverlayContext.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiSystem.h"

namespace platform {

UiModule& UiModule::install(Engine& engine) {
  // Returning early keeps the layers from being pushed a second time, which would draw the UI
  // twice.
  if (UiModule* existing = engine.findModule<UiModule>()) return *existing;
  auto module = std::make_unique<UiModule>();
  UiModule& ref = *module;
  engine.addModule(std::move(module));
  ScreenLayers* layers = engine.find<ScreenLayers>();
  if (!layers) layers = &engine.provide(std::make_unique<ScreenLayers>());
  // Canvases go in before overlays, so that the labels land on top.
  layers->layers.push_back(drawCanvases);
  layers->layers.push_back(drawOverlays);
  return ref;
}

void UiModule::beginFrame(Engine& engine) {
  const Input* input = engine.find<Input>();
  if (!input) return;
  engine.activeScene().service<EventSystem>().process(*input, uiScreenSize(engine));
}

void drawCanvases(Scene& scene, DrawList2D& list, Vec2 screenSize) {
  UiDrawContext ctx{list, screenSize};
  walkCanvasesForDrawing(scene, screenSize,
                         [&](Graphic& g, const RectLayout& layout, const ControlLook& look) {
                           // The whole walk shares one ctx and addQuad reads its look, so this
                           // must be set before each draw.
                           ctx.look = look;
                           g.draw(ctx, layout);
                         });
}

void drawOverlays(Scene& scene, DrawList2D& list, Vec2 screenSize) {
  OverlayContext ctx{list, screenSize};
  scene.forEachInStep(ComponentStep::Overlay, [&](Component& c) { c.onOverlay(ctx); });
}

}  // namespace platform
