/*
 * Gathers the lights in use, enabled and created, and takes a light's direction from its
 * transform, so turning the object turns the light.
 */
#include "platform/render/Light.h"

#include "platform/core/Scene.h"

namespace platform {

Vec3 Light::direction() const {
  return transform().forward();
}

std::vector<Light*> Light::allLights(const Scene& scene) {
  std::vector<Light*> out;
  for (Light* l : scene.findComponents<Light>())
    if (l->enabled() && l->created()) out.push_back(l);
  return out;
}

}  // namespace platform
