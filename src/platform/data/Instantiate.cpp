/*
 * Clones a template into a running scene. Both public overloads go through build, differing only
 * in whether they pass a placement. It fetches the blueprint from the engine's SceneData, refuses
 * one with faults, and instantiates it with the engine's Assets.
 */
#include "platform/data/Instantiate.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneData.h"

namespace platform {

namespace {

SceneObject* build(Scene& scene, const TemplateRef& tpl, SceneObject* parent,
                   const Blueprint::Placement* placement) {
  if (tpl.empty()) {
    logError("Cannot clone a template: the template reference is not set");
    return nullptr;
  }
  const SceneData* data = scene.engine().find<SceneData>();
  if (!data) {
    logError("Cannot clone template '" + tpl.path + "': no scene data installed");
    return nullptr;
  }
  // The shared pointer keeps the blueprint alive until the objects are built.
  std::shared_ptr<const Blueprint> bp = data->templateBlueprint(tpl.path);
  if (!bp->ok()) {
    logError("Cannot clone template '" + tpl.path + "': " + bp->errorSummary());
    return nullptr;
  }
  auto roots = bp->instantiate(scene, parent, scene.engine().find<Assets>(), placement);
  // Only the first root is returned; a blueprint that yields none gives nullptr without a log
  // line.
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace

SceneObject* instantiateTemplate(Scene& scene, const TemplateRef& tpl, SceneObject* parent,
                                 Vec3 position, Quat rotation) {
  const Blueprint::Placement placement{position, rotation};
  return build(scene, tpl, parent, &placement);
}

SceneObject* instantiateTemplate(Scene& scene, const TemplateRef& tpl, SceneObject* parent) {
  return build(scene, tpl, parent, nullptr);
}

}  // namespace platform
