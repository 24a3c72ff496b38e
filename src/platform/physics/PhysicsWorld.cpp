// The world's set-up and its step: forces, gravity and drag before the solver, the wheels,
// then poses written back to the scene; and the settings behind PhysicsWorld's interface.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

using namespace physics_detail;

namespace {

// In order of creation: each world appends itself when built and erases itself when destroyed, so
// current() falls back to the next newest.
std::vector<PhysicsWorld*> gWorlds;

/// Velocity kept after one step of drag: 1 / (1 + dt × drag). Infinite or enormous drag
/// gives 0 (computed in double so 1e19 does not overflow into NaN); NaN or negative drag
/// means none.
btScalar dragFactor(float drag, float dt) {
  // Written as a negated test so that NaN also lands here. At dt 0.02 a drag of 5 keeps 1 / 1.1,
  // about 0.909 of the velocity, and no drag can turn the factor negative.
  if (!(drag > 0.0f)) return 1.0f;
  double f = 1.0 / (1.0 + static_cast<double>(dt) * static_cast<double>(drag));
  return static_cast<btScalar>(f);
}

bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

int depthOf(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// --- set-up ---------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& w) : owner(w) {
  // Every bit set means every layer meets every other until setLayerCollision clears a pair.
  layerMasks.fill(0xffffffffu);
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Left at zero so that Bullet does not add a second pull on top of the one in preStep.
  world.setGravity(btVector3(0, 0, 0));  // gravity is integrated with the wheels, below
  // The final true asks for the call before the solver runs, and `this` comes back to preTick as
  // the world's user info.
  world.setInternalTickCallback(&Impl::preTick, this, true);
  // Bullet now refreshes the bounds of active objects only, so code that moves a static or
  // sleeping one must update its bounds itself.
  world.setForceUpdateAllAabbs(false);
  world.getSolverInfo().m_numIterations = 10;
}

// The state lists are declared after `world` and so die before it; everything must be taken out
// while its object still exists. Constraints go first because they refer to the bodies.
PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints)
    if (j->constraint) world.removeConstraint(j->constraint.get());
  for (auto& c : characters)
    if (c->object) world.removeCollisionObject(c->object.get());
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->rb.get());
}

// --- the step -------------------------------------------------------------------------

void PhysicsWorld::Impl::sync() {
  if (structureDirty) {
    // Cleared before the work, so a change flagged during placement is kept for the next sync.
    structureDirty = false;
    placeAll();
  }
  syncBodies();
  syncJoints();
}

void PhysicsWorld::Impl::preTick(btDynamicsWorld* w, btScalar dt) {
  static_cast<Impl*>(w->getWorldUserInfo())->preStep(dt);
}

void PhysicsWorld::Impl::preStep(float dt) {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    btRigidBody& rb = *b.rb;
    // Taken before this step's forces, wheels and drag, and for kinematic and sleeping bodies too.
    b.preVelocity = rb.getLinearVelocity();
    b.preAngular = rb.getAngularVelocity();
    if (b.appliedKinematic) continue;
    // A waiting force or torque wakes a sleeping body. Without one the body is skipped, so gravity
    // does not build up speed while it rests.
    const bool pushed = !b.force.isZero() || !b.torque.isZero();
    if (!rb.isActive()) {
      if (!pushed) continue;
      rb.activate(true);
    }
    btVector3 v = rb.getLinearVelocity();
    if (b.body->useGravity) v += gravity * dt;
    // Force times inverse mass times dt: 1000 N on 500 kg for 0.02 s adds 0.04 m/s.
    v += b.force * (rb.getInvMass() * dt) * rb.getLinearFactor();
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(rb.getAngularVelocity() +
                          rb.getInvInertiaTensorWorld() * b.torque * dt * rb.getAngularFactor());
    // Forces last one step; left in place they would push again on the next.
    b.force.setZero();
    b.torque.setZero();
  }
  auto t0 = std::chrono::steady_clock::now();
  // A loop of its own, so that every awake body has its gravity and forces before the first wheel
  // runs.
  for (auto& bp : bodies) {
    if (bp->wheels.empty()) continue;
    if (!bp->appliedKinematic) {
      stepWheels(world, *bp, gravity, dt);
      continue;
    }
    // A frozen car's wheels stop turning and slipping where they stand.
    for (WheelState* w : bp->wheels) {
      w->omega = 0.0f;
      w->hit.forwardSlip = w->hit.sidewaysSlip = 0.0f;
      w->lastForwardSlip = w->lastSidewaysSlip = 0.0f;
    }
  }
  wheelMicros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  // Drag comes last and scales the velocity that forces and wheels leave behind.
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (b.appliedKinematic || !b.rb->isActive()) continue;
    btRigidBody& rb = *b.rb;
    btVector3 v = rb.getLinearVelocity() * dragFactor(b.body->drag, dt);
    btVector3 w = rb.getAngularVelocity() * dragFactor(b.body->angularDrag, dt);
    // A body pushed to a non-finite speed (a bad force from game code) stops rather
    // than poisoning the whole world.
    if (!finite(v) || !finite(w)) {
      v.setZero();
      w.setZero();
    }
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
  }
}

void PhysicsWorld::Impl::step(float dt) {
  stepDt = dt;
  sync();
  for (auto& b : bodies) b->prev = b->cur;
  // With the fixed step equal to dt, Bullet runs exactly one tick, so preStep applies the gathered
  // forces once.
  world.stepSimulation(dt, 1, dt);
  // Must come before writePoses, so that the scene receives the corrected poses. Trigger volumes
  // then follow the bodies, and reports go out last, when the scene already shows the new poses.
  sweepFastBodies();
  ++steps;
  writePoses(false, 1.0f);
  for (auto& b : bodies)
    if (!b->appliedKinematic) placeFollowers(*b);
  reportEvents();
}

// Parents are written before their children: these are world poses, and moving a parent afterwards
// would carry the child off its own. The list is sorted only when the hierarchy has broken that
// order, and stably, so equal depths keep their places.
void PhysicsWorld::Impl::writePoses(bool interpolated, float alpha) {
  anyInterpolated = false;
  bool sorted = true;
  for (size_t i = 0; i < writeOrder.size(); ++i) {
    writeOrder[i]->depth = depthOf(writeOrder[i]->body->object());
    if (i > 0 && writeOrder[i - 1]->depth > writeOrder[i]->depth) sorted = false;
  }
  if (!sorted)
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](BodyState* x, BodyState* y) { return x->depth < y->depth; });
  for (BodyState* b : writeOrder) {
    if (b->appliedKinematic) continue;
    // A sleeping body has not moved; its transform already shows where it lies.
    if (!b->rb->isActive() && b->version == b->body->object().transform().version()) {
      // Equal ends keep a resting body from sliding between two old poses.
      b->prev = b->cur;
      continue;
    }
    // Bullet's frame sits at the centre of mass, so step back to the object's origin. With the
    // centre at (0, -0.5, 0) the origin lies 0.5 m up the body's own y axis.
    if (!interpolated) b->cur = b->rb->getWorldTransform() * translation(-toBt(b->appliedCom));
    if (b->body->interpolate) anyInterpolated = true;
    btTransform pose = b->cur;
    if (interpolated) {
      if (!b->body->interpolate) continue;
      // Alpha 0.25 between x = 2 and x = 4 shows the body at 2.5; `cur` itself stays untouched.
      pose.setOrigin(b->prev.getOrigin().lerp(b->cur.getOrigin(), alpha));
      pose.setRotation(b->prev.getRotation().slerp(b->cur.getRotation(), alpha));
    }
    b->body->object().transform().setPositionAndRotation(toVec(pose.getOrigin()),
                                                         toQuat(pose.getRotation()));
  }
  // Read after all poses are written, so that our own writes do not look like outside moves in the
  // next comparison.
  for (BodyState* b : writeOrder) b->version = b->body->object().transform().version();
}

// --- PhysicsWorld ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
  gWorlds.push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
  std::erase(gWorlds, this);
  // Components normally leave before the world goes; detach any that did not.
  for (auto& c : impl_->colliders) c->collider->setState(nullptr);
  // The states are freed with impl_ right after this body; a null state tells ~RigidBody that it
  // has nothing to remove.
  for (auto& b : impl_->bodies) b->body->setState(nullptr);
  for (auto& w : impl_->wheels) w->wheel->setState(nullptr);
  for (auto& j : impl_->joints) j->joint->setState(nullptr);
  for (auto& c : impl_->characters) c->controller->setState(nullptr);
}

PhysicsWorld* PhysicsWorld::current() {
  return gWorlds.empty() ? nullptr : gWorlds.back();
}

btDiscreteDynamicsWorld& physics_detail::bulletWorld(PhysicsWorld& world) {
  return world.impl().world;
}

Vec3 PhysicsWorld::gravity() const {
  return toVec(impl_->gravity);
}
void PhysicsWorld::setGravity(Vec3 g) {
  if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) impl_->gravity = toBt(g);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    logWarning("Physics layers are 0 to 31; ignoring layer pair " + std::to_string(a) + ", " +
               std::to_string(b));
    return;
  }
  // Both directions are stored because mayCollide reads only the first object's mask. Parting
  // layers 3 and 5 clears bit 5 of mask 3 and bit 3 of mask 5.
  auto set = [&](int x, int y) {
    if (collide)
      impl_->layerMasks[x] |= 1u << y;
    else
      impl_->layerMasks[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[a] >> b) & 1u;
}

int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}
double PhysicsWorld::lastWheelMicros() const {
  return impl_->wheelMicros;
}

void PhysicsWorld::physicsStep(float dt) {
  // Rejects zero, negative and NaN steps alike.
  if (!(dt > 0.0f)) return;
  impl_->step(dt);
}

void PhysicsWorld::afterPhysics(float alpha) {
  // Set by the last writePoses; sleeping bodies that were skipped there do not count.
  if (!impl_->anyInterpolated) return;
  impl_->writePoses(true, Clamp01(alpha));
}

void PhysicsWorld::sync() {
  impl_->sync();
}

}  // namespace platform
