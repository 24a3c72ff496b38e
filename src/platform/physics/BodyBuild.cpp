// Building a body's Bullet rigid body from its colliders and settings (mass, centre of
// mass, kinematic, frozen rotation), and following what game code changes between steps:
// those settings, bodies it moves, and static scenery it moves.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace physics_detail;

namespace {

constexpr float kMinMass = 1e-3f;
constexpr float kMaxMass = 1e9f;

// A mass of 0, -5 or NaN becomes 0.001, and infinity becomes 1e9, so a dynamic body gets a finite,
// positive mass.
float sanitizedMass(float m) {
  if (!(m > kMinMass)) return kMinMass;  // also NaN
  return std::min(m, kMaxMass);
}

}  // namespace

// Takes the body out of the world, rebuilds its compound from its solids, applies the component's
// settings and puts it back. placeAll calls this for new or dirty bodies, syncBodies for changed
// settings. An existing btRigidBody is reused and its velocities are read first; a first build
// takes velocities and pose from the component.
void PhysicsWorld::Impl::rebuildBody(BodyState& b) {
  RigidBody& comp = *b.body;
  btVector3 lin(0, 0, 0), ang(0, 0, 0);
  if (b.rb) {
    lin = b.rb->getLinearVelocity();
    ang = b.rb->getAngularVelocity();
    if (b.inWorld) world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  } else {
    lin = toBt(comp.velocity());
    ang = toBt(comp.angularVelocity());
    b.cur = b.prev = poseOf(comp.object());
  }
  const float mass = sanitizedMass(comp.mass);
  const btVector3 com = toBt(comp.centerOfMass());
  // Bullet treats a rigid body's origin as its centre of mass, so parts shift by -com and the body
  // by +com. With com y = -0.3 and the object at y = 2, a part at local y 0.5 sits at 0.8 in the
  // compound, the body at 1.7, and the part still ends up at 2.5.
  const btTransform toCom = translation(-com);

  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  for (size_t i = 0; i < b.solids.size(); ++i) {
    // Must match the order of addChildShape, because Bullet names the part of a compound that was
    // hit by this index.
    b.solids[i]->childIndex = static_cast<int>(i);
    b.compound->addChildShape(toCom * b.solids[i]->localPose, b.solids[i]->shape.get());
  }
  btCollisionShape* shape = b.compound.get();
  // Without solids there is no shape to derive inertia from, so the body gets that of a solid cube
  // with 1 m sides: 12 kg gives 2 on each axis.
  btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
  float ccdRadius = 0.0f;
  b.ccdChild = -1;
  b.ccdThreshold = 0.0f;
  if (b.solids.empty()) {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  } else {
    b.compound->calculateLocalInertia(mass, inertia);
    ccdRadius = chooseSweptPart(b);
  }

  const bool kinematic = comp.isKinematic;
  if (!b.rb) {
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape,
                                                  kinematic ? btVector3(0, 0, 0) : inertia);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(static_cast<int>(Owner::Body));
    b.rb->setUserPointer(&b);
  } else {
    b.rb->setCollisionShape(shape);
  }
  btRigidBody& rb = *b.rb;
  rb.setWorldTransform(b.cur * translation(com));
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  rb.setDamping(0, 0);
  rb.setSleepingThresholds(0.05f, 0.05f);
  if (!b.solids.empty()) {
    rb.setFriction(b.solids[0]->collider->friction);
    rb.setRestitution(b.solids[0]->collider->bounciness);
  }
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);
  // Has to be set before addRigidBody, which otherwise gives the body the world's gravity.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(btVector3(0, 0, 0));
  if (kinematic) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setMassProps(mass, inertia);
    rb.setLinearFactor(btVector3(1, 1, 1));
    rb.setAngularFactor(comp.freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    // appliedKinematic still holds the previous build's state here, so a body that stops being
    // kinematic starts from rest.
    rb.setLinearVelocity(b.appliedKinematic ? btVector3(0, 0, 0) : lin);
    rb.setAngularVelocity(b.appliedKinematic || comp.freezeRotation ? btVector3(0, 0, 0) : ang);
    // A fast body must not pass through a thin one between two steps. Bullet's own
    // swept test skips compound shapes (all of ours), so the world sweeps them itself.
    b.ccdThreshold = b.ccdChild >= 0 ? ccdRadius : 0.0f;
    rb.setActivationState(b.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    rb.activate(true);
  }
  rb.updateInertiaTensor();
  world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  // The clamped mass is stored because syncBodies compares clamped values: a component mass of -5
  // matches the applied 0.001 and causes no rebuild on every pass.
  b.appliedMass = mass;
  b.appliedKinematic = kinematic;
  b.appliedFreeze = comp.freezeRotation;
  b.appliedCom = comp.centerOfMass();
  b.version = comp.object().transform().version();
  b.shapeDirty = false;
  placeFollowers(b);
}

void PhysicsWorld::Impl::syncBodies() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    RigidBody& comp = *b.body;
    if (sanitizedMass(comp.mass) != b.appliedMass || comp.isKinematic != b.appliedKinematic ||
        comp.freezeRotation != b.appliedFreeze || !(comp.centerOfMass() == b.appliedCom)) {
      if (comp.isKinematic != b.appliedKinematic || comp.centerOfMass() != b.appliedCom)
        b.cur = b.prev = poseOf(comp.object());
      rebuildBody(b);
      continue;
    }
    const uint64_t v = comp.object().transform().version();
    if (b.appliedKinematic) {
      if (v != b.version) {
        b.prev = b.cur;
        b.cur = poseOf(comp.object());
        // Only the world transform moves. The interpolation transform stays behind, and from that
        // gap Bullet works out a kinematic body's velocity.
        b.rb->setWorldTransform(b.cur * translation(toBt(b.appliedCom)));
        b.version = v;
        placeFollowers(b);
      }
      continue;
    }
    if (v != b.version) {  // moved by game code: teleport
      b.cur = b.prev = poseOf(comp.object());
      b.rb->setWorldTransform(b.cur * translation(toBt(b.appliedCom)));
      // A teleport moves the interpolation transform too, so the jump does not count as motion.
      // The velocities are left as they were.
      b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
      b.rb->activate(true);
      b.version = v;
      placeFollowers(b);
    }
  }
  for (ColliderState* s : statics) {
    const uint64_t v = s->transform->version();
    if (v == s->version) continue;
    s->version = v;
    s->object->setWorldTransform(poseOf(s->collider->object()) * shapeOffset(*s->collider));
    // Static objects sleep, so the step does not refresh their bounds; without this call the
    // broadphase would keep the old place.
    world.updateSingleAabb(s->object.get());
  }
}

}  // namespace platform
