/*
 * Moves an upright capsule through the scene by sweeping it with Bullet instead of simulating it.
 * Enabling registers the controller with the scene's PhysicsWorld, and state_ is set while the
 * world holds it; move() adds the controller itself if that has not happened yet. Each move()
 * sweeps, reports touches, climbs or slides for a few rounds, and only then writes the transform,
 * velocity_ and flags_. The hit callback runs in the middle of this and may clear state_, which
 * ends the rounds early.
 */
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

// Each surface met uses up one round, so a corner of two walls takes two; motion left after the
// last round is dropped.
constexpr int kSlideIterations = 4;

/// Sweep that sees solid scenery and bodies only (no triggers, no other capsules).
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
  CapsuleSweep(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
  int child = -1;
  // Replaces Bullet's group and mask test. Objects without contact response are triggers and
  // bodies without solids; the user index tells the rest apart, so objects placed in the world
  // must carry an Owner there.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    const Owner kind = static_cast<Owner>(o->getUserIndex());
    return kind == Owner::Body || kind == Owner::Collider;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    // For a compound, Bullet passes the child's index in m_triangleIndex. It reports only hits
    // nearer than the best so far, so the last one stored belongs to the closest hit.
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
  // Height includes both caps while btCapsuleShape wants only the part between them: height 2 and
  // radius 0.5 give 1. A height below 2 * r is raised to it, leaving a sphere.
  const float h = std::max(2 * r, std::isfinite(height) ? height : 2 * r);
  if (!s.shape || s.builtHeight != h || s.builtRadius != r) {
    s.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
    s.builtHeight = h;
    s.builtRadius = r;
  }
  const float skin = Clamp(std::isfinite(skinWidth) ? skinWidth : 0.08f, 0.001f, r);
  const float cosSlope = std::cos(Clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
  btDiscreteDynamicsWorld& bw = bulletWorld(world);

  // The centre turns with the object, but the sweeps use an identity rotation, so the capsule
  // itself stays upright.
  const Vec3 offset = transform().rotation() * center;
  const Vec3 start = transform().position() + offset;
  btVector3 pos = toBt(start);
  btVector3 remaining = toBt(motion);
  const btVector3 wanted = remaining;
  const float step = Clamp(std::isfinite(stepOffset) ? stepOffset : 0.0f, 0.0f, h);

  // Sweeps the capsule from `from` by `delta`; returns how far it may go (skin kept).
  struct Sweep {
    bool hit = false;
    float travel = 0.0f;
    btVector3 normal{0, 1, 0}, point{0, 0, 0};
    const btCollisionObject* object = nullptr;
    int child = -1;
  };
  auto sweep = [&](const btVector3& from, const btVector3& delta) {
    Sweep out;
    const float len = delta.length();
    out.travel = len;
    if (len < 1e-6f) return out;
    CapsuleSweep cb(from, from + delta);
    bw.convexSweepTest(s.shape.get(), btTransform(btQuaternion::getIdentity(), from),
                       btTransform(btQuaternion::getIdentity(), from + delta), cb);
    if (!cb.hasHit()) return out;
    out.hit = true;
    // The skin is taken off along the path: a 1 m sweep hitting at fraction 0.5 with skin 0.08 may
    // go 0.42 m. A hit nearer than the skin gives 0, never a step backwards.
    out.travel = std::max(0.0f, cb.m_closestHitFraction * len - skin);
    out.normal = cb.m_hitNormalWorld.fuzzyZero() ? -delta / len : cb.m_hitNormalWorld.normalized();
    out.point = cb.m_hitPointWorld;
    out.object = cb.m_hitCollisionObject;
    out.child = cb.child;
    return out;
  };

  uint32_t flags = kCollidedNone;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = remaining.length();
    if (len < 1e-6f) break;
    const Sweep hit = sweep(pos, remaining);
    const btVector3 dir = remaining / len;
    pos += dir * hit.travel;
    if (!hit.hit) break;
    const btVector3 n = hit.normal;
    // The normal's y is the cosine of the slope: with a 45 degree limit (0.707), 0.8 counts as
    // below, 0.5 as sides and -0.9 as above.
    const bool walkable = n.y() >= cosSlope;
    if (walkable)
      flags |= kCollidedBelow;
    else if (n.y() < -0.7f)
      flags |= kCollidedAbove;
    else
      flags |= kCollidedSides;
    if (onControllerHit) {
      ControllerHit touch;
      ColliderState* c = colliderOf(hit.object, hit.child);
      touch.collider = c ? c->collider : nullptr;
      touch.point = toVec(hit.point);
      touch.normal = toVec(n);
      touch.moveDirection = toVec(wanted.fuzzyZero() ? btVector3(0, 0, 0) : wanted.normalized());
      touch.moveLength = wanted.length();
      onControllerHit(touch);
      if (!state_) break;  // the callback disabled or destroyed the controller
    }
    remaining -= dir * hit.travel;
    btVector3 flat(remaining.x(), 0, remaining.z());
    if (!walkable && n.y() > -0.7f && step > 0.0f && flat.length2() > 1e-8f) {
      // A step: up by the step height, across, and back down onto walkable ground.
      const Sweep up = sweep(pos, btVector3(0, step, 0));
      const btVector3 raised = pos + btVector3(0, up.travel, 0);
      const Sweep across = sweep(raised, flat);
      const btVector3 moved = raised + flat.normalized() * across.travel;
      // The extra skin lets the sweep reach ground as low as the start. With skin 0.08, step 0.3
      // and a 0.2 m kerb, the raised capsule is 0.18 above the kerb, goes down 0.10 and rests 0.08
      // above it.
      const Sweep down = sweep(moved, btVector3(0, -(up.travel + skin), 0));
      // The attempt worked on copies, so if it fails pos is unchanged and the capsule slides
      // instead.
      if (across.travel > 1e-4f && down.hit && down.normal.y() >= cosSlope) {
        pos = moved - btVector3(0, down.travel, 0);
        flags |= kCollidedBelow;
        remaining = btVector3(0, std::min(remaining.y(), 0.0f), 0) +
                    flat.normalized() * (flat.length() - across.travel);
        continue;
      }
    }
    // Slide along the surface; walkable ground does not slide us down, and a wall or a
    // slope too steep does not lift us up it.
    const float rise = remaining.y();
    // Removes the part of the motion that points into the surface. On a steep slope with normal
    // (-0.8, 0.6, 0), motion (1, 0, 0) becomes (0.36, 0.48, 0), and the cap below then sets y back
    // to 0.
    remaining -= n * remaining.dot(n);
    if (walkable && remaining.y() < 0) remaining.setY(0);
    if (!walkable && remaining.y() > std::max(rise, 0.0f)) remaining.setY(std::max(rise, 0.0f));
  }
  transform().setPosition(toVec(pos) - offset);
  const float dt = time().inPhysicsStep() ? Time::kFixedStep : time().deltaTime();
  // Uses the distance really covered, so a blocked move gives less than was asked; a zero time
  // step gives zero instead of a division by zero.
  velocity_ = dt > 0 ? (toVec(pos) - start) / dt : Vec3{};
  flags_ = flags;
  return flags;
}

}  // namespace platform
