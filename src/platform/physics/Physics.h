// Scene queries against the current physics world (the active scene's): ray and line
// casts. Each returns false, with `hit` untouched, when there is no world or no hit.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/Contact.h"

namespace platform {

class Physics {
 public:
  /// Nearest hit along `direction` (any length but zero) within `maxDistance` metres on
  /// objects whose layer bit is in `layerMask`; trigger volumes are not hit.
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask = kAllLayers);
  /// Whether anything lies within `maxDistance` along the ray.
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                      uint32_t layerMask = kAllLayers);
  /// Nearest hit on the segment from `from` to `to`.
  static bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, uint32_t layerMask = kAllLayers);
  static bool linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers);
  /// Whether objects on the two layers collide (changes the current world).
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
};

}  // namespace platform
