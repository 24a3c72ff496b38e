// Queries: rays, lines and swept spheres against the world, on chosen layers, with or
// without trigger volumes. Character capsules are never hit.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace physics_detail;

namespace {

/// Nearest hit of a ray (Closest: Bullet's closest-ray callback) or of a swept shape (its
/// closest-convex one) on the layers of a mask, noting the compound part or triangle hit.
template <class Closest, class Local>
struct MaskedQuery : Closest {
  MaskedQuery(const btVector3& a, const btVector3& b, const PhysicsWorld::Impl& i, uint32_t m,
              bool t)
      : Closest(a, b), impl(i), mask(m), triggers(t) {}
  const PhysicsWorld::Impl& impl;
  uint32_t mask;
  bool triggers;
  int child = -1;
  // Replaces Bullet's group and mask test, so kind, trigger flag and layer alone decide. Rejected
  // objects are dropped before the exact test and cannot hide what lies behind them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return impl.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                        triggers);
  }
  btScalar addSingleResult(Local& r, bool normalInWorld) override {
    btScalar f = Closest::addSingleResult(r, normalInWorld);
    // For a compound shape Bullet puts the child index here, for a mesh the triangle index; a
    // plain convex shape has no shape info and gives -1.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }
};

using QueryRay =
    MaskedQuery<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using QuerySweep =
    MaskedQuery<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

}  // namespace

bool PhysicsWorld::Impl::accepts(const btCollisionObject* o, uint32_t mask,
                                 bool hitTriggers) const {
  const Owner kind = static_cast<Owner>(o->getUserIndex());
  if (kind == Owner::Character || kind == Owner::None) return false;
  if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
    return false;
  // Layer n is bit n: with mask 8, layer 3 gives 8 >> 3 = 1 and passes, while layer 2 gives 2,
  // whose low bit is 0.
  return (mask >> layerOf(o)) & 1u;
}

void PhysicsWorld::Impl::fill(RaycastHit& hit, const btCollisionObject* o, int child,
                              const btVector3& point, const btVector3& normal,
                              float distance) const {
  // The child index picks the solid only for a body's compound; for a collider with its own object
  // it is ignored, so a triangle index does no harm here.
  ColliderState* c = colliderOf(o, child);
  hit.point = toVec(point);
  // A near-zero normal cannot be normalized, so straight up stands in for it.
  hit.normal = toVec(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
  hit.distance = distance;
  hit.collider = c ? c->collider : nullptr;
  BodyState* b = bodyOf(o);
  hit.rigidbody = b ? b->body : nullptr;
}

bool PhysicsWorld::Impl::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                                 uint32_t mask, bool hitTriggers) {
  const float len = direction.length();
  // Written as negated comparisons so that NaN is refused too; hit stays untouched.
  if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return false;
  // The cap keeps the end point finite when the caller passes infinity.
  const float dist = std::min(maxDistance, 1e6f);
  // Pending changes must be placed before the cast, or it would test an outdated world.
  sync();
  // Dividing by the length lets direction have any scale: (0, 0, 2) with distance 10 gives a
  // factor of 5 and an end 10 m away. A hit at fraction 0.25 is then reported as 2.5 m.
  btVector3 a = toBt(origin), b = toBt(origin + direction * (dist / len));
  QueryRay cb(a, b, *this, mask, hitTriggers);
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  world.rayTest(a, b, cb);
  if (!cb.hasHit()) return false;
  fill(hit, cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
       cb.m_closestHitFraction * dist);
  return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers) {
  return impl_->raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

bool PhysicsWorld::linecast(Vec3 from, Vec3 to, RaycastHit& hit, uint32_t layerMask,
                            bool hitTriggers) {
  Vec3 d = to - from;
  float len = d.length();
  if (!(len > 1e-6f)) return false;
  // Passing the segment's own length makes the scale factor 1, so the ray ends at the target, up
  // to the distance cap in the shared raycast.
  return impl_->raycast(from, d, len, hit, layerMask, hitTriggers);
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              RaycastHit& hit, uint32_t layerMask) {
  const float len = direction.length();
  if (!(len > 1e-6f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  sync();
  const float dist = std::min(maxDistance, 1e6f);
  btSphereShape sphere(radius);
  btTransform a(btQuaternion::getIdentity(), toBt(origin));
  btTransform b(btQuaternion::getIdentity(), toBt(origin + direction * (dist / len)));
  // The final false leaves trigger volumes out of sphere casts.
  QuerySweep cb(a.getOrigin(), b.getOrigin(), *impl_, layerMask, false);
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.hasHit()) return false;
  // The distance is how far the sphere's centre travels, not how far away the contact point is: a
  // 0.5 m sphere sent straight at a wall 10 m off reports about 9.5.
  impl_->fill(hit, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
              cb.m_closestHitFraction * dist);
  return true;
}

}  // namespace platform
