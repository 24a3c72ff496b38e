// Cloning templates at run time (a car at its start marker, a skid mark at a wheel): fresh
// objects whose references inside the template point into the clone, while references
// that leave it ("@/Manager", "@../Marker") are looked up in the scene at that moment.
//
//   if (SceneObject* mark = instantiateTemplate(scene(), skidMarkPrefab, &object(),
//                                               transform().position(),
//                                               transform().rotation()))
//     skid = mark;
#pragma once

#include "platform/core/Math.h"
#include "platform/data/TemplateRef.h"

namespace platform {

class Scene;
class SceneObject;

/// Builds the template (read on first use, then kept) as a child of `parent` (nullptr: a
/// scene root), its root placed at the world `position` and `rotation` before any of
/// its components is created. Returns the new root, or nullptr (and a log line naming
/// the file and the JSON path of the fault) when the template is unset, missing or
/// faulty, or the engine has no scene data installed. Main thread only.
SceneObject* instantiateTemplate(Scene& scene, const TemplateRef& tpl, SceneObject* parent,
                                 Vec3 position, Quat rotation);
/// The same at the root's own pose from the template file (local to `parent`).
SceneObject* instantiateTemplate(Scene& scene, const TemplateRef& tpl,
                                 SceneObject* parent = nullptr);

}  // namespace platform
