/*
 * Finds a car's root, swaps a shared material for a private copy beneath it, and colours neon.
 * applyNeon writes straight into the material it receives, so a shared one must be copied first.
 */
#include "garage/CarMaterials.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace carpark {

platform::SceneObject& rootOf(platform::SceneObject& object) {
  platform::SceneObject* o = &object;
  while (o->parent()) o = o->parent();
  return *o;
}

std::shared_ptr<platform::Material> ownCopyUnder(
    platform::SceneObject& root, const std::shared_ptr<platform::Material>& shared) {
  if (!shared) return nullptr;
  auto own = std::make_shared<platform::Material>(*shared);
  // Matches by pointer, not by look, and includes inactive parts so they carry the copy when shown
  // later.
  for (auto* r : root.getComponentsInChildren<platform::MeshRenderer>(/*includeInactive=*/true))
    for (auto& m : r->materials)
      if (m == shared) m = own;
  return own;
}

void applyNeon(platform::Material* mat, platform::SceneObject* neon, platform::Color color) {
  if (mat) {
    mat->setColor(color);
    // Red 0.5 becomes 2.0 here, while alpha stays 1.
    mat->setColor("_EmissionColor", {color.r * 4.0f, color.g * 4.0f, color.b * 4.0f, 1.0f});
  }
  if (neon)
    for (auto* l : neon->getComponentsInChildren<platform::Light>(/*includeInactive=*/true))
      l->color = color;
}

}  // namespace carpark
