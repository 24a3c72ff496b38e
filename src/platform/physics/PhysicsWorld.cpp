#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

using namespace physics_detail;

namespace {

std::vector<PhysicsWorld*> gWorlds;

constexpr float kMinMass = 1e-3f;
constexpr float kMaxMass = 1e9f;

float sanitizedMass(float m) {
  if (!(m > kMinMass)) return kMinMass;  // also NaN
  return std::min(m, kMaxMass);
}

/// Velocity kept after one step of drag: 1 / (1 + dt × drag). Infinite or enormous drag
/// gives 0 (computed in double so 1e19 does not overflow into NaN); NaN or negative drag
/// means none.
btScalar dragFactor(float drag, float dt) {
  if (!(drag > 0.0f)) return 1.0f;
  double f = 1.0 / (1.0 + static_cast<double>(dt) * static_cast<double>(drag));
  return static_cast<btScalar>(f);
}

btTransform translation(const btVector3& t) {
  btTransform x = btTransform::getIdentity();
  x.setOrigin(t);
  return x;
}

bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

/// The nearest enabled RigidBody on the object or a parent that has joined the world.
RigidBody* placedBodyFor(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->state()) return rb;
  return nullptr;
}

int depthOf(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

struct Pair {
  uint64_t a, b;  // collider ids, a < b
  ColliderState* ca;
  ColliderState* cb;
  bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

}  // namespace

btTransform physics_detail::poseOf(const SceneObject& object) {
  const Transform& t = object.transform();
  return btTransform(toBt(t.rotation().normalized()), toBt(t.position()));
}

ColliderState* physics_detail::colliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  switch (static_cast<Owner>(object->getUserIndex())) {
    case Owner::Collider:
      return static_cast<ColliderState*>(object->getUserPointer());
    case Owner::Body: {
      auto* b = static_cast<BodyState*>(object->getUserPointer());
      if (b->solids.empty()) return nullptr;
      if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return b->solids[0];
      return b->solids[childIndex];
    }
    default:
      return nullptr;
  }
}

BodyState* physics_detail::bodyOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  switch (static_cast<Owner>(object->getUserIndex())) {
    case Owner::Body:
      return static_cast<BodyState*>(object->getUserPointer());
    case Owner::Collider:
      return static_cast<ColliderState*>(object->getUserPointer())->body;
    default:
      return nullptr;
  }
}

struct PhysicsWorld::Impl {
  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->mayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                              static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  explicit Impl(PhysicsWorld& w) : owner(w) {
    layerMasks.fill(0xffffffffu);
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));  // gravity is integrated with the wheels, below
    world.setInternalTickCallback(&Impl::preTick, this, true);
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = 10;
  }

  ~Impl() {
    for (auto& j : joints)
      if (j->constraint) world.removeConstraint(j->constraint.get());
    for (auto& c : characters)
      if (c->object) world.removeCollisionObject(c->object.get());
    for (auto& c : colliders)
      if (c->object) world.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->rb.get());
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
  btVector3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> layerMasks{};
  uint64_t nextId = 1;
  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<WheelState>> wheels;
  std::vector<std::unique_ptr<JointState>> joints;
  std::vector<std::unique_ptr<CharacterState>> characters;
  std::vector<BodyState*> writeOrder;
  /// Static scenery, watched for moves by game code.
  std::vector<ColliderState*> statics;
  std::vector<Pair> triggerPairs;
  std::vector<Pair> contactPairs;
  bool structureDirty = true;
  bool anyInterpolated = false;
  int64_t steps = 0;
  double wheelMicros = 0.0;
  float stepDt = 0.02f;

  // --- filtering ----------------------------------------------------------------------
  static int layerOf(const btCollisionObject* o) {
    switch (static_cast<Owner>(o->getUserIndex())) {
      case Owner::Body:
        return static_cast<BodyState*>(o->getUserPointer())->body->object().layer() & 31;
      case Owner::Collider:
        return static_cast<ColliderState*>(o->getUserPointer())->collider->object().layer() & 31;
      case Owner::Character:
        return static_cast<CharacterState*>(o->getUserPointer())->controller->object().layer() & 31;
      default:
        return 0;
    }
  }

  bool mayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    BodyState* ba = bodyOf(a);
    BodyState* bb = bodyOf(b);
    if (ba == bb) return false;  // same body, or both static scenery
    // With nothing dynamic on either side only a trigger volume cares (a frozen car
    // must stay inside its bay); two solids that cannot move have nothing to resolve.
    const bool dynamic = (ba && !ba->appliedKinematic) || (bb && !bb->appliedKinematic);
    if (!dynamic && !((a->getCollisionFlags() | b->getCollisionFlags()) &
                      btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    int la = layerOf(a), lb = layerOf(b);
    return (layerMasks[la] >> lb) & 1u;
  }

  // --- joining and leaving ------------------------------------------------------------
  ColliderState* find(Collider& c) {
    for (auto& s : colliders)
      if (s->collider == &c) return s.get();
    return nullptr;
  }

  void detachCollider(ColliderState& s) {
    if (s.object) {
      world.removeCollisionObject(s.object.get());
      s.object.reset();
    }
    if (s.body && !s.trigger) {
      auto& v = s.body->solids;
      v.erase(std::remove(v.begin(), v.end(), &s), v.end());
      s.body->shapeDirty = true;
    }
    if (s.body && s.trigger) {
      auto& v = s.body->triggers;
      v.erase(std::remove(v.begin(), v.end(), &s), v.end());
    }
    s.body = nullptr;
    s.childIndex = -1;
  }

  /// Pose of a collider's shape centre from its object's pose.
  static btTransform shapeOffset(const Collider& c) {
    Vec3 centre = Vec3::scale(c.shape().center, c.object().transform().lossyScale());
    return translation(toBt(centre));
  }

  void attachCollider(ColliderState& s) {
    Collider& c = *s.collider;
    RigidBody* rb = placedBodyFor(c.object());
    BodyState* body = rb ? rb->state() : nullptr;
    s.trigger = c.isTrigger;
    s.layer = c.object().layer();
    s.shape = buildShape(c, body != nullptr, s.mesh);
    s.needsPlacing = false;
    if (!s.shape) return;
    s.body = body;
    if (body) {
      s.localPose = poseOf(body->body->object()).inverse() * poseOf(c.object()) * shapeOffset(c);
    }
    if (body && !s.trigger) {
      body->solids.push_back(&s);
      std::sort(body->solids.begin(), body->solids.end(),
                [](ColliderState* x, ColliderState* y) { return x->id < y->id; });
      body->shapeDirty = true;
      return;
    }
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserIndex(static_cast<int>(Owner::Collider));
    s.object->setUserPointer(&s);
    s.object->setFriction(c.friction);
    s.object->setRestitution(c.bounciness);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    // Static scenery "sleeps" so the world neither refreshes its bounds every step nor
    // tests it against resting bodies; followers of a body stay awake.
    s.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (body) {
      body->triggers.push_back(&s);
      s.object->setWorldTransform(body->cur * s.localPose);
    } else {
      s.object->setWorldTransform(poseOf(c.object()) * shapeOffset(c));
      s.version = c.object().transform().version();
    }
    world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
  }

  void rebuildBody(BodyState& b) {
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
    const btTransform toCom = translation(-com);

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      b.solids[i]->childIndex = static_cast<int>(i);
      b.compound->addChildShape(toCom * b.solids[i]->localPose, b.solids[i]->shape.get());
    }
    btCollisionShape* shape = b.compound.get();
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
    float ccdRadius = 0.0f;
    b.ccdChild = -1;
    b.ccdThreshold = 0.0f;
    if (b.solids.empty()) {
      if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
      shape = b.empty.get();
    } else {
      b.compound->calculateLocalInertia(mass, inertia);
      // The biggest convex part is the one swept for fast motion.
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
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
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
    b.appliedMass = mass;
    b.appliedKinematic = kinematic;
    b.appliedFreeze = comp.freezeRotation;
    b.appliedCom = comp.centerOfMass();
    b.version = comp.object().transform().version();
    b.shapeDirty = false;
    placeFollowers(b);
  }

  void placeFollowers(BodyState& b) {
    for (ColliderState* t : b.triggers) {
      t->object->setWorldTransform(b.cur * t->localPose);
      world.updateSingleAabb(t->object.get());
    }
  }

  void placeAll() {
    // Colliders whose body changed (a body joined or left) are placed again.
    for (auto& s : colliders) {
      RigidBody* want = placedBodyFor(s->collider->object());
      BodyState* wantState = want ? want->state() : nullptr;
      if (s->needsPlacing || wantState != s->body || s->trigger != s->collider->isTrigger) {
        detachCollider(*s);
        attachCollider(*s);
      }
    }
    for (auto& w : wheels) {
      RigidBody* want = placedBodyFor(w->wheel->object());
      BodyState* wantState = want ? want->state() : nullptr;
      if (wantState != w->body) {
        if (w->body) {
          auto& v = w->body->wheels;
          v.erase(std::remove(v.begin(), v.end(), w.get()), v.end());
        }
        w->body = wantState;
        if (wantState) {
          wantState->wheels.push_back(w.get());
          std::sort(wantState->wheels.begin(), wantState->wheels.end(),
                    [](WheelState* x, WheelState* y) { return x->id < y->id; });
          wantState->shapeDirty = true;  // wheeled bodies stay awake
        }
      }
    }
    for (auto& b : bodies)
      if (b->shapeDirty || !b->rb) rebuildBody(*b);
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    statics.clear();
    for (auto& c : colliders)
      if (c->object && !c->body) {
        c->transform = &c->collider->object().transform();
        statics.push_back(c.get());
      }
  }

  void removePairsOf(ColliderState& s) {
    // A collider that leaves the world while inside a trigger volume reports leaving.
    std::vector<Pair> leaving;
    auto drop = [&](std::vector<Pair>& v, bool report) {
      auto it = std::remove_if(v.begin(), v.end(), [&](const Pair& p) {
        bool hit = p.ca == &s || p.cb == &s;
        if (hit && report) leaving.push_back(p);
        return hit;
      });
      v.erase(it, v.end());
    };
    drop(triggerPairs, true);
    drop(contactPairs, false);
    for (const Pair& p : leaving) {
      Ref<Collider> a(p.ca->collider), b(p.cb->collider);
      deliverTrigger(2, a, b);
    }
  }

  // --- settings and moves by game code -----------------------------------------------
  void syncBodies() {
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
          b.rb->setWorldTransform(b.cur * translation(toBt(b.appliedCom)));
          b.version = v;
          placeFollowers(b);
        }
        continue;
      }
      if (v != b.version) {  // moved by game code: teleport
        b.cur = b.prev = poseOf(comp.object());
        b.rb->setWorldTransform(b.cur * translation(toBt(b.appliedCom)));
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
      world.updateSingleAabb(s->object.get());
    }
  }

  void syncJoints();

  void sync() {
    if (structureDirty) {
      structureDirty = false;
      placeAll();
    }
    syncBodies();
    syncJoints();
  }

  // --- the step -------------------------------------------------------------------------
  static void preTick(btDynamicsWorld* w, btScalar dt) {
    static_cast<Impl*>(w->getWorldUserInfo())->preStep(dt);
  }

  void preStep(float dt) {
    for (auto& bp : bodies) {
      BodyState& b = *bp;
      btRigidBody& rb = *b.rb;
      b.preVelocity = rb.getLinearVelocity();
      b.preAngular = rb.getAngularVelocity();
      if (b.appliedKinematic) continue;
      const bool pushed = !b.force.isZero() || !b.torque.isZero();
      if (!rb.isActive()) {
        if (!pushed) continue;
        rb.activate(true);
      }
      btVector3 v = rb.getLinearVelocity();
      if (b.body->useGravity) v += gravity * dt;
      v += b.force * (rb.getInvMass() * dt) * rb.getLinearFactor();
      rb.setLinearVelocity(v);
      rb.setAngularVelocity(rb.getAngularVelocity() +
                            rb.getInvInertiaTensorWorld() * b.torque * dt * rb.getAngularFactor());
      b.force.setZero();
      b.torque.setZero();
    }
    auto t0 = std::chrono::steady_clock::now();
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

  void step(float dt) {
    stepDt = dt;
    sync();
    for (auto& b : bodies) b->prev = b->cur;
    world.stepSimulation(dt, 1, dt);
    sweepFastBodies();
    ++steps;
    writePoses(false, 1.0f);
    for (auto& b : bodies)
      if (!b->appliedKinematic) placeFollowers(*b);
    reportEvents();
  }

  /// Sweep for one fast body: solid things it may collide with, met head on.
  struct FastSweep : btCollisionWorld::ClosestConvexResultCallback {
    FastSweep(const btVector3& a, const btVector3& b, const Impl& i, const BodyState& s)
        : ClosestConvexResultCallback(a, b), impl(i), self(s), motion(b - a) {}
    const Impl& impl;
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

  /// A body that moved further in the step than its own thickness is swept from where
  /// it was, with its biggest part; when that meets something head on, the body is put
  /// back at the meeting point (its velocity kept) so the next step's contact stops it
  /// there. (Bullet's own swept test skips compound shapes, which all our bodies are.)
  void sweepFastBodies() {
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

  void writePoses(bool interpolated, float alpha) {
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
        b->prev = b->cur;
        continue;
      }
      if (!interpolated) b->cur = b->rb->getWorldTransform() * translation(-toBt(b->appliedCom));
      if (b->body->interpolate) anyInterpolated = true;
      btTransform pose = b->cur;
      if (interpolated) {
        if (!b->body->interpolate) continue;
        pose.setOrigin(b->prev.getOrigin().lerp(b->cur.getOrigin(), alpha));
        pose.setRotation(b->prev.getRotation().slerp(b->cur.getRotation(), alpha));
      }
      b->body->object().transform().setPositionAndRotation(toVec(pose.getOrigin()),
                                                           toQuat(pose.getRotation()));
    }
    for (BodyState* b : writeOrder) b->version = b->body->object().transform().version();
  }

  // --- triggers and contacts ---------------------------------------------------------
  /// kind: 0 enter, 1 stay, 2 leave.
  void deliverTrigger(int kind, const Ref<Collider>& self, const Ref<Collider>& other) {
    sendSide(self, other, [kind](Component& c, Collider& o) {
      if (kind == 0)
        c.onEnter(o);
      else if (kind == 1)
        c.onInside(o);
      else
        c.onLeave(o);
    });
    sendSide(other, self, [kind](Component& c, Collider& o) {
      if (kind == 0)
        c.onEnter(o);
      else if (kind == 1)
        c.onInside(o);
      else
        c.onLeave(o);
    });
  }

  /// Calls f(component, other) on the components of `self`'s object and, when it is a
  /// different object, of its rigid body's object.
  template <class F>
  void sendSide(const Ref<Collider>& self, const Ref<Collider>& other, F&& f) {
    Collider* s = self.get();
    if (!s) return;
    SceneObject* targets[2] = {&s->object(), nullptr};
    if (RigidBody* rb = s->attachedRigidbody(); rb && &rb->object() != targets[0])
      targets[1] = &rb->object();
    for (SceneObject* o : targets) {
      if (!o) continue;
      // Objects and components are only freed at the end of the frame, so indices stay
      // good while handlers run (one may add components; destroyed ones read inactive).
      for (size_t i = 0; i < o->components().size(); ++i) {
        Collider* oc = other.get();
        Component* c = o->components()[i].get();
        if (!oc || !c) continue;
        if (!c->created() || !c->isActiveAndEnabled()) continue;
        f(*c, *oc);
      }
    }
  }

  Vec3 pointVelocity(const ColliderState& s, const btVector3& p) const {
    if (!s.body) return {};
    const BodyState& b = *s.body;
    btVector3 rel = p - b.rb->getCenterOfMassPosition();
    return toVec(b.preVelocity + b.preAngular.cross(rel));
  }

  struct Hit {
    uint64_t a, b;
    btVector3 point, normal;  // normal from b towards a
  };
  // Scratch lists kept between steps so reporting does not allocate.
  std::vector<Pair> scratchTriggers, scratchContacts;
  std::vector<Hit> hits;

  static bool multiPart(const btCollisionObject* o) {
    return static_cast<Owner>(o->getUserIndex()) == Owner::Body &&
           static_cast<BodyState*>(o->getUserPointer())->solids.size() > 1;
  }

  void reportEvents() {
    std::vector<Pair>& triggers = scratchTriggers;
    std::vector<Pair>& contacts = scratchContacts;
    triggers.clear();
    contacts.clear();
    hits.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int np = m->getNumContacts();
      if (np == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      // Only a body of several colliders needs each point's part looked up.
      const bool parts = multiPart(o0) || multiPart(o1);
      ColliderState* first0 = parts ? nullptr : colliderOf(o0, 0);
      ColliderState* first1 = parts ? nullptr : colliderOf(o1, 0);
      if (!parts && (!first0 || !first1)) continue;
      for (int k = 0; k < np; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        ColliderState* c0 = parts ? colliderOf(o0, pt.m_index0) : first0;
        ColliderState* c1 = parts ? colliderOf(o1, pt.m_index1) : first1;
        if (!c0 || !c1 || c0 == c1) continue;
        const bool trigger = c0->trigger || c1->trigger;
        // Contact points appear a little before touching: a trigger counts only real
        // overlap; a solid pair starts at touching and lasts while the points do.
        Pair p = c0->id < c1->id ? Pair{c0->id, c1->id, c0, c1} : Pair{c1->id, c0->id, c1, c0};
        if (trigger) {
          if (pt.getDistance() <= 0.0f) triggers.push_back(p);
        } else {
          if (!parts && k > 0) {  // same pair as point 0, already decided
            if (!contacts.empty() && contacts.back() == p) continue;
          }
          bool known = std::binary_search(contactPairs.begin(), contactPairs.end(), p);
          if (known || pt.getDistance() <= 0.001f) {
            contacts.push_back(p);
            if (!known) {
              btVector3 normal = c0->id < c1->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
              btVector3 point =
                  c0->id < c1->id ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
              hits.push_back({p.a, p.b, point, normal});
            }
          }
        }
      }
    }
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
    std::sort(contacts.begin(), contacts.end());
    contacts.erase(std::unique(contacts.begin(), contacts.end()), contacts.end());

    struct Event {
      int kind;  // 0 enter, 1 stay, 2 leave, 3 contact
      Ref<Collider> a, b;
      Contact ca, cb;
    };
    std::vector<Event> events;
    // Walk both sorted lists: new pairs enter, common ones stay, vanished ones leave.
    size_t i = 0, j = 0;
    while (i < triggerPairs.size() || j < triggers.size()) {
      if (j == triggers.size() || (i < triggerPairs.size() && triggerPairs[i] < triggers[j])) {
        events.push_back({2, triggerPairs[i].ca->collider, triggerPairs[i].cb->collider, {}, {}});
        ++i;
      } else if (i == triggerPairs.size() || triggers[j] < triggerPairs[i]) {
        events.push_back({0, triggers[j].ca->collider, triggers[j].cb->collider, {}, {}});
        ++j;
      } else {
        events.push_back({1, triggers[j].ca->collider, triggers[j].cb->collider, {}, {}});
        ++i;
        ++j;
      }
    }
    for (const Pair& p : contacts) {
      if (std::binary_search(contactPairs.begin(), contactPairs.end(), p)) continue;
      auto h = std::find_if(hits.begin(), hits.end(),
                            [&](const Hit& x) { return x.a == p.a && x.b == p.b; });
      if (h == hits.end()) continue;
      Vec3 va = pointVelocity(*p.ca, h->point);
      Vec3 vb = pointVelocity(*p.cb, h->point);
      Event e{3, p.ca->collider, p.cb->collider, {}, {}};
      e.ca.collider = p.ca->collider;
      e.ca.other = p.cb->collider;
      e.ca.otherBody = p.cb->body ? p.cb->body->body : nullptr;
      e.ca.otherObject = e.ca.otherBody ? &e.ca.otherBody->object() : &p.cb->collider->object();
      e.ca.relativeVelocity = va - vb;
      e.ca.point = toVec(h->point);
      e.ca.normal = toVec(h->normal);
      e.cb.collider = p.cb->collider;
      e.cb.other = p.ca->collider;
      e.cb.otherBody = p.ca->body ? p.ca->body->body : nullptr;
      e.cb.otherObject = e.cb.otherBody ? &e.cb.otherBody->object() : &p.ca->collider->object();
      e.cb.relativeVelocity = vb - va;
      e.cb.point = e.ca.point;
      e.cb.normal = -e.ca.normal;
      events.push_back(std::move(e));
    }
    // Leaving first, then entering, then staying: a volume that tracks "something is
    // inside" ends the step knowing it when one collider leaves as another stays.
    auto rank = [](int kind) { return kind == 2 ? 0 : (kind == 0 ? 1 : (kind == 1 ? 2 : 3)); };
    std::stable_sort(events.begin(), events.end(),
                     [&](const Event& x, const Event& y) { return rank(x.kind) < rank(y.kind); });
    std::swap(triggerPairs, triggers);
    std::swap(contactPairs, contacts);

    for (Event& e : events) {
      // A handler may have removed a collider (its leave was reported then).
      if (!e.a || !e.b || !e.a->state() || !e.b->state()) continue;
      if (e.kind < 3) {
        deliverTrigger(e.kind, e.a, e.b);
        continue;
      }
      Contact ca = e.ca, cb = e.cb;
      sendSide(e.a, e.b, [&ca](Component& c, Collider&) { c.onContact(ca); });
      if (!e.a || !e.b || !e.a->state() || !e.b->state()) continue;
      sendSide(e.b, e.a, [&cb](Component& c, Collider&) { c.onContact(cb); });
    }
  }

  // --- queries -------------------------------------------------------------------------
  bool accepts(const btCollisionObject* o, uint32_t mask, bool hitTriggers) const {
    const Owner kind = static_cast<Owner>(o->getUserIndex());
    if (kind == Owner::Character || kind == Owner::None) return false;
    if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    return (mask >> layerOf(o)) & 1u;
  }

  struct QueryRay : btCollisionWorld::ClosestRayResultCallback {
    QueryRay(const btVector3& a, const btVector3& b, const Impl& i, uint32_t m, bool t)
        : ClosestRayResultCallback(a, b), impl(i), mask(m), triggers(t) {
      m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const Impl& impl;
    uint32_t mask;
    bool triggers;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                          triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return f;
    }
  };

  void fill(RaycastHit& hit, const btCollisionObject* o, int child, const btVector3& point,
            const btVector3& normal, float distance) const {
    ColliderState* c = colliderOf(o, child);
    hit.point = toVec(point);
    hit.normal = toVec(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    hit.distance = distance;
    hit.collider = c ? c->collider : nullptr;
    BodyState* b = bodyOf(o);
    hit.rigidbody = b ? b->body : nullptr;
  }

  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t mask,
               bool hitTriggers) {
    const float len = direction.length();
    if (!(len > 1e-6f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance * len)) {
      if (!(maxDistance > 0.0f) || !(len > 1e-6f)) return false;
    }
    const float dist = std::min(maxDistance, 1e6f);
    sync();
    btVector3 a = toBt(origin), b = toBt(origin + direction * (dist / len));
    QueryRay cb(a, b, *this, mask, hitTriggers);
    world.rayTest(a, b, cb);
    if (!cb.hasHit()) return false;
    fill(hit, cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
         cb.m_closestHitFraction * dist);
    return true;
  }
};

// --- joints ---------------------------------------------------------------------------

void PhysicsWorld::Impl::syncJoints() {
  for (auto& jp : joints) {
    JointState& j = *jp;
    ConfigurableJoint& comp = *j.joint;
    RigidBody* own = placedBodyFor(comp.object());
    BodyState* a = own ? own->state() : nullptr;
    RigidBody* other = comp.connectedBody.get();
    BodyState* b = other ? other->state() : nullptr;
    if (other && !b) other = nullptr;  // connected body not in the world (yet)
    const bool same = j.built && j.a == a && j.b == b && j.builtConnected == other &&
                      j.builtCollision == comp.enableCollision && a && a->rb && (!b || b->rb) &&
                      a->inWorld && (!b || b->inWorld);
    if (same) continue;
    if (j.constraint) {
      world.removeConstraint(j.constraint.get());
      if (j.a) {
        auto& v = j.a->linked;
        if (j.b) v.erase(std::remove(v.begin(), v.end(), j.b->rb.get()), v.end());
      }
      if (j.b) {
        auto& v = j.b->linked;
        if (j.a) v.erase(std::remove(v.begin(), v.end(), j.a->rb.get()), v.end());
      }
      j.constraint.reset();
    }
    j.a = a;
    j.b = b;
    j.builtConnected = other;
    j.builtCollision = comp.enableCollision;
    j.built = true;
    if (!a || a == b || a->appliedKinematic) continue;

    // The joint frame: x = axis, y = secondary axis, at the anchor; the same world frame
    // seen from the connected body (or the world).
    Vec3 x = comp.axis.normalized();
    if (x.sqrLength() < 0.5f) x = Vec3::right();
    Vec3 z = Vec3::cross(x, comp.secondaryAxis).normalized();
    if (z.sqrLength() < 0.5f)
      z = Vec3::cross(x, std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::forward()).normalized();
    Vec3 y = Vec3::cross(z, x);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform bodyA = a->rb->getWorldTransform();
    const btVector3 com = toBt(a->appliedCom);
    btTransform frameA(
        basis, toBt(Vec3::scale(comp.anchor, comp.object().transform().lossyScale())) - com);
    btTransform world0 = bodyA * frameA;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    btTransform frameB = rbB.getWorldTransform().inverse() * world0;
    // Yaw about the secondary axis must reach past ±90°, so it is not the middle axis.
    j.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, rbB, frameA, frameB, RO_XZY);
    auto lin = [&](JointMotion m, float limit, float& lo, float& hi) {
      if (m == JointMotion::Locked)
        lo = hi = 0;
      else if (m == JointMotion::Limited)
        lo = -std::fabs(limit), hi = std::fabs(limit);
      else
        lo = 1, hi = 0;  // free
    };
    float lo[3], hi[3];
    lin(comp.xMotion, comp.linearLimit, lo[0], hi[0]);
    lin(comp.yMotion, comp.linearLimit, lo[1], hi[1]);
    lin(comp.zMotion, comp.linearLimit, lo[2], hi[2]);
    j.constraint->setLinearLowerLimit(btVector3(lo[0], lo[1], lo[2]));
    j.constraint->setLinearUpperLimit(btVector3(hi[0], hi[1], hi[2]));
    auto ang = [&](JointMotion m, float low, float high, float& l, float& h) {
      if (m == JointMotion::Locked)
        l = h = 0;
      else if (m == JointMotion::Limited)
        l = low * kDeg2Rad, h = high * kDeg2Rad;
      else
        l = 1, h = 0;
    };
    float al[3], ah[3];
    ang(comp.angularXMotion, comp.lowAngularXLimit, comp.highAngularXLimit, al[0], ah[0]);
    ang(comp.angularYMotion, -std::fabs(comp.angularYLimit), std::fabs(comp.angularYLimit), al[1],
        ah[1]);
    ang(comp.angularZMotion, -std::fabs(comp.angularZLimit), std::fabs(comp.angularZLimit), al[2],
        ah[2]);
    j.constraint->setAngularLowerLimit(btVector3(al[0], al[1], al[2]));
    j.constraint->setAngularUpperLimit(btVector3(ah[0], ah[1], ah[2]));
    j.constraint->setOverrideNumSolverIterations(40);
    world.addConstraint(j.constraint.get(), !comp.enableCollision);
    if (b && !comp.enableCollision) {
      a->linked.push_back(b->rb.get());
      b->linked.push_back(a->rb.get());
    }
    a->rb->activate(true);
    if (b) b->rb->activate(true);
  }
}

// --- PhysicsWorld --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
  gWorlds.push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
  gWorlds.erase(std::remove(gWorlds.begin(), gWorlds.end(), this), gWorlds.end());
  // Components normally leave before the world goes; detach any that did not.
  for (auto& c : impl_->colliders) c->collider->setState(nullptr);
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

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers) {
  return impl_->raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

bool PhysicsWorld::linecast(Vec3 from, Vec3 to, RaycastHit& hit, uint32_t layerMask,
                            bool hitTriggers) {
  Vec3 d = to - from;
  float len = d.length();
  if (!(len > 1e-6f)) return false;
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
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btVector3& f, const btVector3& t, const Impl& i, uint32_t m)
        : ClosestConvexResultCallback(f, t), impl(i), mask(m) {}
    const Impl& impl;
    uint32_t mask;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                          false);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return f;
    }
  } cb(a.getOrigin(), b.getOrigin(), *impl_, layerMask);
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.hasHit()) return false;
  impl_->fill(hit, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
              cb.m_closestHitFraction * dist);
  return true;
}

int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}
double PhysicsWorld::lastWheelMicros() const {
  return impl_->wheelMicros;
}

void PhysicsWorld::physicsStep(float dt) {
  if (!(dt > 0.0f)) return;
  impl_->step(dt);
}

void PhysicsWorld::afterPhysics(float alpha) {
  if (!impl_->anyInterpolated) return;
  impl_->writePoses(true, Clamp01(alpha));
}

void PhysicsWorld::objectDestroyed(SceneObject& object) {
  // Components leave in onDisable; this catches any still registered on the object.
  for (auto& c : object.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->state()) remove(*col);
    if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->state()) remove(*rb);
    if (auto* w = dynamic_cast<WheelCollider*>(c.get()); w && w->state()) remove(*w);
    if (auto* j = dynamic_cast<ConfigurableJoint*>(c.get()); j && j->state()) remove(*j);
    if (auto* ch = dynamic_cast<CharacterController*>(c.get()); ch && ch->state()) remove(*ch);
  }
}

void PhysicsWorld::sync() {
  impl_->sync();
}

void PhysicsWorld::add(Collider& c) {
  if (c.state()) return;
  auto s = std::make_unique<ColliderState>();
  s->collider = &c;
  s->id = impl_->nextId++;
  c.setState(s.get());
  impl_->colliders.push_back(std::move(s));
  impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
  ColliderState* s = c.state();
  if (!s) return;
  impl_->removePairsOf(*s);
  impl_->detachCollider(*s);
  auto& st = impl_->statics;
  st.erase(std::remove(st.begin(), st.end(), s), st.end());
  c.setState(nullptr);
  auto& v = impl_->colliders;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == s; }), v.end());
  impl_->structureDirty = true;
}

void PhysicsWorld::refresh(Collider& c) {
  if (ColliderState* s = c.state()) {
    s->needsPlacing = true;
    impl_->structureDirty = true;
  }
}

void PhysicsWorld::add(RigidBody& b) {
  if (b.state()) return;
  auto s = std::make_unique<BodyState>();
  s->body = &b;
  s->id = impl_->nextId++;
  b.setState(s.get());
  impl_->bodies.push_back(std::move(s));
  impl_->structureDirty = true;
}

void PhysicsWorld::remove(RigidBody& b) {
  BodyState* s = b.state();
  if (!s) return;
  Impl& I = *impl_;
  // Keep the motion for a body that comes back (a car hidden and shown again).
  if (s->rb) {
    b.setState(nullptr);
    b.setVelocity(toVec(s->rb->getLinearVelocity()));
    b.setAngularVelocity(toVec(s->rb->getAngularVelocity()));
  }
  for (auto& j : I.joints)
    if (j->a == s || j->b == s) {
      if (j->constraint) I.world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->built = false;
      j->a = j->b = nullptr;
    }
  for (auto& o : I.bodies) {
    auto& v = o->linked;
    if (s->rb) v.erase(std::remove(v.begin(), v.end(), s->rb.get()), v.end());
  }
  for (ColliderState* c : std::vector<ColliderState*>(s->solids)) {
    I.removePairsOf(*c);
    I.detachCollider(*c);
    c->needsPlacing = true;
  }
  for (ColliderState* c : std::vector<ColliderState*>(s->triggers)) {
    I.removePairsOf(*c);
    I.detachCollider(*c);
    c->needsPlacing = true;
  }
  for (WheelState* w : s->wheels) w->body = nullptr;
  if (s->inWorld) I.world.removeRigidBody(s->rb.get());
  b.setState(nullptr);
  auto& v = I.bodies;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == s; }), v.end());
  I.writeOrder.erase(std::remove(I.writeOrder.begin(), I.writeOrder.end(), s), I.writeOrder.end());
  I.structureDirty = true;
}

void PhysicsWorld::add(WheelCollider& w) {
  if (w.state()) return;
  auto s = std::make_unique<WheelState>();
  s->wheel = &w;
  s->id = impl_->nextId++;
  w.setState(s.get());
  impl_->wheels.push_back(std::move(s));
  impl_->structureDirty = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
  WheelState* s = w.state();
  if (!s) return;
  if (s->body) {
    auto& v = s->body->wheels;
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
  }
  w.setState(nullptr);
  auto& v = impl_->wheels;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == s; }), v.end());
}

void PhysicsWorld::add(ConfigurableJoint& j) {
  if (j.state()) return;
  auto s = std::make_unique<JointState>();
  s->joint = &j;
  s->id = impl_->nextId++;
  j.setState(s.get());
  impl_->joints.push_back(std::move(s));
}

void PhysicsWorld::remove(ConfigurableJoint& j) {
  JointState* s = j.state();
  if (!s) return;
  Impl& I = *impl_;
  if (s->constraint) {
    I.world.removeConstraint(s->constraint.get());
    if (s->a && s->b) {
      auto& va = s->a->linked;
      va.erase(std::remove(va.begin(), va.end(), s->b->rb.get()), va.end());
      auto& vb = s->b->linked;
      vb.erase(std::remove(vb.begin(), vb.end(), s->a->rb.get()), vb.end());
    }
  }
  j.setState(nullptr);
  auto& v = I.joints;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == s; }), v.end());
}

void PhysicsWorld::add(CharacterController& c) {
  if (c.state()) return;
  auto s = std::make_unique<CharacterState>();
  s->controller = &c;
  s->id = impl_->nextId++;
  c.setState(s.get());
  impl_->characters.push_back(std::move(s));
}

void PhysicsWorld::remove(CharacterController& c) {
  CharacterState* s = c.state();
  if (!s) return;
  if (s->object) impl_->world.removeCollisionObject(s->object.get());
  c.setState(nullptr);
  auto& v = impl_->characters;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == s; }), v.end());
}

}  // namespace platform
