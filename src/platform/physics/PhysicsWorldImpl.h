// Inside the physics folder only: the Bullet world and the per-component state behind a
// PhysicsWorld, with the passes of a step. Each group of passes lives in the source file
// named for it (PhysicsWorld, ColliderPlacement, BodyBuild, JointConstraints, FastBodySweep,
// TriggerContactReports, PhysicsQueries, PhysicsMembership).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

struct PhysicsWorld::Impl {
  using Owner = physics_detail::Owner;
  using ColliderState = physics_detail::ColliderState;
  using BodyState = physics_detail::BodyState;
  using WheelState = physics_detail::WheelState;
  using JointState = physics_detail::JointState;
  using CharacterState = physics_detail::CharacterState;

  /// Lets the broadphase skip pairs that can never matter (see mayCollide).
  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->mayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                              static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  /// Two colliders touching or overlapping, ordered by id so lists of them sort and merge.
  struct Pair {
    uint64_t a, b;  // collider ids, a < b
    ColliderState* ca;
    ColliderState* cb;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };

  /// Where a solid pair first touched.
  struct Hit {
    uint64_t a, b;
    btVector3 point, normal;  // normal from b towards a
  };

  explicit Impl(PhysicsWorld& w);
  ~Impl();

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
  // Scratch lists kept between steps so reporting does not allocate.
  std::vector<Pair> scratchTriggers, scratchContacts;
  std::vector<Hit> hits;
  bool structureDirty = true;
  bool anyInterpolated = false;
  int64_t steps = 0;
  double wheelMicros = 0.0;
  float stepDt = 0.02f;

  // --- filtering (inline: the broadphase asks for every new pair) ----------------------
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
    BodyState* ba = physics_detail::bodyOf(a);
    BodyState* bb = physics_detail::bodyOf(b);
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

  // --- placing colliders on bodies (ColliderPlacement.cpp) ----------------------------
  void detachCollider(ColliderState& s);
  void attachCollider(ColliderState& s);
  /// Pose of a collider's shape centre from its object's pose.
  static btTransform shapeOffset(const Collider& c);
  /// Moves a body's trigger volumes to where the body is now.
  void placeFollowers(BodyState& b);
  /// Places every collider and wheel whose body changed, and builds dirty bodies.
  void placeAll();

  // --- bodies (BodyBuild.cpp) ---------------------------------------------------------
  void rebuildBody(BodyState& b);
  /// Follows settings and moves made by game code since the last step.
  void syncBodies();

  // --- joints (JointConstraints.cpp) --------------------------------------------------
  void syncJoints();
  /// Takes a joint's constraint out of the world, and the link between its bodies.
  void dropConstraint(JointState& j);

  // --- the step (PhysicsWorld.cpp) ----------------------------------------------------
  void sync();
  static void preTick(btDynamicsWorld* w, btScalar dt);
  void preStep(float dt);
  void step(float dt);
  void writePoses(bool interpolated, float alpha);

  // --- fast motion (FastBodySweep.cpp) ------------------------------------------------
  /// Picks the part of a (solid) body swept for fast motion, its biggest convex one, and
  /// builds the slightly smaller shape swept; returns the part's half thickness (metres),
  /// 0 when no part is convex.
  static float chooseSweptPart(BodyState& b);
  /// Puts back every body that went through something within the step.
  void sweepFastBodies();

  // --- triggers and contacts (TriggerContactReports.cpp) -----------------------------
  /// Forgets the pairs of a collider that leaves, reporting onLeave for its triggers.
  void removePairsOf(ColliderState& s);
  /// kind: 0 enter, 1 stay, 2 leave.
  void deliverTrigger(int kind, const Ref<Collider>& self, const Ref<Collider>& other);
  /// Calls f(component, other) on the components of `self`'s object and, when it is a
  /// different object, of its rigid body's object.
  template <class F>
  void sendSide(const Ref<Collider>& self, const Ref<Collider>& other, F&& f);
  Vec3 pointVelocity(const ColliderState& s, const btVector3& p) const;
  /// Fills the scratch lists with this step's overlapping and touching pairs.
  void gatherTouching();
  void reportEvents();

  // --- queries (PhysicsQueries.cpp) ---------------------------------------------------
  bool accepts(const btCollisionObject* o, uint32_t mask, bool hitTriggers) const;
  void fill(RaycastHit& hit, const btCollisionObject* o, int child, const btVector3& point,
            const btVector3& normal, float distance) const;
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t mask,
               bool hitTriggers);
};

}  // namespace platform
