/*
 * Forwards static casts and layer switches to the current physics world. With no current world,
 * casts return false and the layer switch does nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::current();
  return w && w->raycast(origin, direction, maxDistance, hit, layerMask);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
  // Scratch result for callers that need only the yes or no; passing it selects the overload
  // above.
  RaycastHit hit;
  return raycast(origin, direction, maxDistance, hit, layerMask);
}

bool Physics::linecast(Vec3 from, Vec3 to, RaycastHit& hit, uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::current();
  return w && w->linecast(from, to, hit, layerMask);
}

bool Physics::linecast(Vec3 from, Vec3 to, uint32_t layerMask) {
  RaycastHit hit;
  return linecast(from, to, hit, layerMask);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  // The world is told whether the layers collide, so the flag is inverted.
  if (PhysicsWorld* w = PhysicsWorld::current()) w->setLayerCollision(a, b, !ignore);
}

}  // namespace platform
