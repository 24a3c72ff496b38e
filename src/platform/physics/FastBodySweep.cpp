// The swept (continuous) collision pass. Bullet's own swept test skips compound shapes,
// which all our bodies are, so the world sweeps each fast body's biggest part itself.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace physics_detail;

namespace {

/// Sweep for one fast body: solid things it may collide with, met head on.
struct FastSweep : btCollisionWorld::ClosestConvexResultCallback {
  FastSweep(const btVector3& a, const btVector3& b, const PhysicsWorld::Impl& i, const BodyState& s)
      : ClosestConvexResultCallback(a, b), impl(i), self(s), motion(b - a) {}
  const PhysicsWorld::Impl& impl;
  const BodyState& self;
  btVector3 motion;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    const Owner kind = static_cast<Owner>(o->getUserIndex());
    if (kind != Owner::Body && kind != Owner::Collider) return false;
    if (bodyOf(o) == &self) return false;
    return impl.mayCollide(o, self.rb.get()) && self.rb->checkCollideWith(o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Already touching at the start, or moving away: the ordinary contact handles it.
    if (r.m_hitFraction <= 0.0f || r.m_hitNormalLocal.dot(motion) >= 0.0f)
      return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

}  // namespace

float PhysicsWorld::Impl::chooseSweptPart(BodyState& b) {
  float ccdRadius = 0.0f;
  float biggest = -1.0f;
  b.ccdChild = -1;
  for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
    if (!b.compound->getChildShape(i)->isConvex()) continue;
    btVector3 cmn, cmx;
    b.compound->getChildShape(i)->getAabb(b.compound->getChildTransform(i), cmn, cmx);
    const btVector3 h = (cmx - cmn) * 0.5f;
    const float volume = h.x() * h.y() * h.z();
    if (volume <= biggest) continue;
    biggest = volume;
    b.ccdChild = i;
    ccdRadius = std::max(0.005f, std::min(h.x(), std::min(h.y(), h.z())));
  }
  // The part swept is a little smaller than the part: a sweep that starts touching
  // reports nothing, so the gap it can cross must be real overlap for the ordinary
  // contact to take over (within a margin is not touching for that).
  if (b.ccdChild >= 0) {
    const btCollisionShape* part = b.compound->getChildShape(b.ccdChild);
    const float shrink = std::min(0.05f, 0.3f * ccdRadius);
    if (part->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 h = static_cast<const btBoxShape*>(part)->getHalfExtentsWithMargin();
      b.ccdShape = std::make_unique<btBoxShape>(h - btVector3(shrink, shrink, shrink));
      b.ccdShape->setMargin(std::min(0.01f, 0.5f * (ccdRadius - shrink)));
    } else {
      b.ccdShape = std::make_unique<btSphereShape>(0.8f * ccdRadius);
    }
  }
  return ccdRadius;
}

/// A body that moved further in the step than its own thickness is swept from where
/// it was, with its biggest part; when that meets something head on, the body is put
/// back at the meeting point (its velocity kept) so the next step's contact stops it
/// there.
void PhysicsWorld::Impl::sweepFastBodies() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (b.appliedKinematic || b.ccdThreshold <= 0.0f || !b.rb->isActive()) continue;
    const btTransform child = b.compound->getChildTransform(b.ccdChild);
    const btTransform from = b.prev * translation(toBt(b.appliedCom)) * child;
    const btTransform to = b.rb->getWorldTransform() * child;
    const btVector3 motion = to.getOrigin() - from.getOrigin();
    if (motion.length2() <= b.ccdThreshold * b.ccdThreshold) continue;
    FastSweep cb(from.getOrigin(), to.getOrigin(), *this, b);
    world.convexSweepTest(b.ccdShape.get(), from, to, cb);
    if (!cb.hasHit() || cb.m_closestHitFraction >= 1.0f) continue;
    btTransform t = b.rb->getWorldTransform();
    t.setOrigin(t.getOrigin() - motion * (1.0f - cb.m_closestHitFraction));
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    world.updateSingleAabb(b.rb.get());
  }
}

}  // namespace platform
