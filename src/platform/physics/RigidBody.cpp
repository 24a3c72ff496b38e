/*
 * Gives game code one interface to a body whether or not it is in the simulation. While the Bullet
 * body is in the world, velocities are read from and written to it directly; otherwise they wait
 * in pending fields. Continuous forces gather in the shared body state until the world's preStep
 * turns them into velocity, whereas impulses act at once. Non-finite vectors are dropped at the
 * door, and a kinematic body ignores velocity changes.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using namespace physics_detail;

namespace {

bool finiteVec(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A state alone is not enough: the Bullet body must also be built and in the world. Callers may
// use state_ freely once this returns non-null.
btRigidBody* live(const RigidBody& b) {
  BodyState* s = b.state();
  return s && s->rb && s->inWorld ? s->rb.get() : nullptr;
}

}  // namespace

RigidBody::~RigidBody() {
  // A null state means that the body has left or the world has gone. findService is used, not
  // PhysicsWorld::of, which would create a world during teardown.
  if (state_)
    if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

void RigidBody::onEnable() {
  PhysicsWorld::of(scene()).add(*this);
}

void RigidBody::onDisable() {
  if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

Vec3 RigidBody::velocity() const {
  if (btRigidBody* rb = live(*this)) return toVec(rb->getLinearVelocity());
  return pendingVelocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!finiteVec(v)) return;
  if (btRigidBody* rb = live(*this)) {
    if (state_->appliedKinematic) return;
    rb->setLinearVelocity(toBt(v));
    // Bullet does not wake a sleeping body when its velocity is set.
    rb->activate(true);
    return;
  }
  pendingVelocity_ = v;
}

Vec3 RigidBody::angularVelocity() const {
  if (btRigidBody* rb = live(*this)) return toVec(rb->getAngularVelocity());
  return pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!finiteVec(w)) return;
  if (btRigidBody* rb = live(*this)) {
    if (state_->appliedKinematic) return;
    // The angular factor removes spin about axes that are not allowed to turn.
    rb->setAngularVelocity(toBt(w) * rb->getAngularFactor());
    rb->activate(true);
    return;
  }
  pendingAngularVelocity_ = w;
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
  if (btRigidBody* rb = live(*this))
    return toVec(rb->getVelocityInLocalPoint(toBt(worldPoint) - rb->getCenterOfMassPosition()));
  // Same rule as for a live body, v + ω × r: spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  return pendingVelocity_ + Vec3::cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
}

void RigidBody::setCenterOfMass(Vec3 local) {
  if (finiteVec(local)) centerOfMass_ = local;
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (btRigidBody* rb = live(*this)) return toVec(rb->getCenterOfMassPosition());
  return transform().transformPoint(centerOfMass_);
}

Vec3 RigidBody::position() const {
  // The pose of the last step, not the transform, which may show an interpolated pose between two
  // steps.
  if (state_ && state_->rb) return toVec(state_->cur.getOrigin());
  return transform().position();
}

Quat RigidBody::rotation() const {
  if (state_ && state_->rb) return toQuat(state_->cur.getRotation());
  return transform().rotation();
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (!finiteVec(force)) return;
  btRigidBody* rb = live(*this);
  // The mass Bullet works with; an inverse mass of 0 falls back to the field.
  const float m = rb && rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : mass;
  switch (mode) {
    case ForceMode::Force:
      if (state_) state_->force += toBt(force);
      break;
    case ForceMode::Acceleration:
      // preStep divides by the mass again: 3 m/s² on 2 kg is stored as 6 N and adds 0.06 m/s in
      // 0.02 s.
      if (state_) state_->force += toBt(force * m);
      break;
    case ForceMode::Impulse:
      if (rb) {
        if (!state_->appliedKinematic) rb->applyCentralImpulse(toBt(force)), rb->activate(true);
      } else if (mass > 0) {
        pendingVelocity_ += force / mass;
      }
      break;
    case ForceMode::VelocityChange:
      if (rb) {
        if (!state_->appliedKinematic)
          rb->setLinearVelocity(rb->getLinearVelocity() + toBt(force)), rb->activate(true);
      } else {
        pendingVelocity_ += force;
      }
      break;
  }
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (!finiteVec(force) || !finiteVec(worldPoint)) return;
  btRigidBody* rb = live(*this);
  // Without a live, moving body there is no lever arm to use, so the point is ignored and only the
  // central push is handed on.
  if (!rb || state_->appliedKinematic) {
    addForce(force, mode);
    return;
  }
  // Bullet expects the offset from the centre of mass in world axes; its cross product with the
  // force gives the torque.
  const btVector3 rel = toBt(worldPoint) - rb->getCenterOfMassPosition();
  const float m = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      state_->force += toBt(force);
      state_->torque += rel.cross(toBt(force));
      break;
    case ForceMode::Acceleration:
      state_->force += toBt(force * m);
      state_->torque += rel.cross(toBt(force * m));
      break;
    case ForceMode::Impulse:
      rb->applyImpulse(toBt(force), rel);
      rb->activate(true);
      break;
    case ForceMode::VelocityChange:
      // Times mass makes the speed change an impulse, so an off-centre push also adds spin.
      rb->applyImpulse(toBt(force * m), rel);
      rb->activate(true);
      break;
  }
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (!finiteVec(torque)) return;
  btRigidBody* rb = live(*this);
  if (!rb || state_->appliedKinematic) return;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
      state_->torque += toBt(torque);
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      rb->applyTorqueImpulse(toBt(torque));
      rb->activate(true);
      break;
  }
}

bool RigidBody::isSleeping() const {
  // A body outside the world counts as not sleeping.
  btRigidBody* rb = live(*this);
  return rb && !rb->isActive();
}

void RigidBody::wakeUp() {
  if (btRigidBody* rb = live(*this)) rb->activate(true);
}

}  // namespace platform
