#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using namespace physics_detail;

namespace {

constexpr int kSlideIterations = 4;

/// Sweep that sees solid scenery and bodies only (no triggers, no other capsules).
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
  CapsuleSweep(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
  int child = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    const Owner kind = static_cast<Owner>(o->getUserIndex());
    return kind == Owner::Body || kind == Owner::Collider;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }
};

}  // namespace

CharacterController::~CharacterController() {
  if (state_)
    if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

void CharacterController::onEnable() {
  PhysicsWorld::of(scene()).add(*this);
}

void CharacterController::onDisable() {
  if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

uint32_t CharacterController::move(Vec3 motion) {
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z))
    return flags_;
  PhysicsWorld& world = PhysicsWorld::of(scene());
  world.sync();
  if (!state_) world.add(*this);
  CharacterState& s = *state_;
  const float r = std::isfinite(radius) && radius > 0.01f ? radius : 0.01f;
  const float h = std::max(2 * r, std::isfinite(height) ? height : 2 * r);
  if (!s.shape || s.builtHeight != h || s.builtRadius != r) {
    s.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
    s.builtHeight = h;
    s.builtRadius = r;
  }
  const float skin = Clamp(std::isfinite(skinWidth) ? skinWidth : 0.08f, 0.001f, r);
  const float cosSlope = std::cos(Clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  btDiscreteDynamicsWorld& bw = bulletWorld(world);

  const Vec3 offset = transform().rotation() * center;
  const Vec3 start = transform().position() + offset;
  btVector3 pos = toBt(start);
  btVector3 remaining = toBt(motion);
  const btVector3 wanted = remaining;
  uint32_t flags = kCollidedNone;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = remaining.length();
    if (len < 1e-6f) break;
    const btVector3 target = pos + remaining;
    CapsuleSweep cb(pos, target);
    bw.convexSweepTest(s.shape.get(), btTransform(btQuaternion::getIdentity(), pos),
                       btTransform(btQuaternion::getIdentity(), target), cb);
    if (!cb.hasHit()) {
      pos = target;
      break;
    }
    const btVector3 dir = remaining / len;
    const float travel = std::max(0.0f, cb.m_closestHitFraction * len - skin);
    pos += dir * travel;
    btVector3 n = cb.m_hitNormalWorld.fuzzyZero() ? -dir : cb.m_hitNormalWorld.normalized();
    if (n.y() >= cosSlope)
      flags |= kCollidedBelow;
    else if (n.y() < -0.7f)
      flags |= kCollidedAbove;
    else
      flags |= kCollidedSides;
    if (onControllerHit) {
      ControllerHit hit;
      ColliderState* c = colliderOf(cb.m_hitCollisionObject, cb.child);
      hit.collider = c ? c->collider : nullptr;
      hit.point = toVec(cb.m_hitPointWorld);
      hit.normal = toVec(n);
      hit.moveDirection = toVec(wanted.fuzzyZero() ? btVector3(0, 0, 0) : wanted.normalized());
      hit.moveLength = wanted.length();
      onControllerHit(hit);
      if (!state_) break;  // the callback disabled or destroyed the controller
    }
    remaining = remaining - dir * travel;
    // Slide along the surface; on walkable ground, do not slide down it.
    remaining -= n * remaining.dot(n);
    if (n.y() >= cosSlope && remaining.y() < 0) remaining.setY(0);
  }
  transform().setPosition(toVec(pos) - offset);
  const float dt = time().inPhysicsStep() ? Time::kFixedStep : time().deltaTime();
  velocity_ = dt > 0 ? (toVec(pos) - start) / dt : Vec3{};
  flags_ = flags;
  return flags;
}

}  // namespace platform
