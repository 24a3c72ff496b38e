// Inside the physics folder only: the state the world keeps for each component, and the
// conversions and look-ups the physics sources share. Nothing outside src/platform/physics
// includes this (PhysicsWorldImpl.h has the world itself).
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

class CharacterController;
class PhysicsWorld;
class ConfigurableJoint;
class RigidBody;
class SceneObject;
class Transform;

namespace physics_detail {

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform translation(const btVector3& t) {
  btTransform x = btTransform::getIdentity();
  x.setOrigin(t);
  return x;
}
/// The world pose (position and rotation, no scale) of a scene object.
btTransform poseOf(const SceneObject& object);
/// The nearest enabled RigidBody on the object or a parent that has joined the world.
RigidBody* placedBodyFor(const SceneObject& object);

/// What a Bullet collision object stands for (its user index).
enum class Owner { None = 0, Body = 1, Collider = 2, Character = 3 };

struct BodyState;
struct WheelState;

struct ColliderState {
  Collider* collider = nullptr;
  uint64_t id = 0;
  /// The body it belongs to (solid: a child of the body's compound; trigger: its own
  /// object that follows the body), or nullptr for static scenery.
  BodyState* body = nullptr;
  bool trigger = false;
  int childIndex = -1;
  int layer = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  /// Own object: static solids and every trigger.
  std::unique_ptr<btCollisionObject> object;
  /// The collider's pose relative to its body's object (attached colliders).
  btTransform localPose = btTransform::getIdentity();
  uint64_t version = ~0ull;
  const Transform* transform = nullptr;
  bool needsPlacing = true;
};

struct BodyState {
  RigidBody* body = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderState*> solids;
  std::vector<ColliderState*> triggers;
  std::vector<WheelState*> wheels;
  /// Bodies linked by joints with collision off: the wheels' casts skip them too.
  std::vector<const btCollisionObject*> linked;
  bool inWorld = false;
  bool shapeDirty = true;
  float appliedMass = -1.0f;
  bool appliedKinematic = false;
  bool appliedFreeze = false;
  Vec3 appliedCom;
  /// Object-origin poses after the previous and the last step, for interpolation.
  btTransform prev = btTransform::getIdentity();
  btTransform cur = btTransform::getIdentity();
  uint64_t version = ~0ull;
  /// Forces gathered for the next step (world frame), applied with this step's gravity.
  btVector3 force{0, 0, 0};
  btVector3 torque{0, 0, 0};
  /// Velocities at the start of the step, before anything was solved.
  btVector3 preVelocity{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  int depth = 0;
  /// The compound part swept for fast motion (-1: none), and the step motion (metres)
  /// beyond which it is swept.
  int ccdChild = -1;
  float ccdThreshold = 0.0f;
  std::unique_ptr<btConvexShape> ccdShape;
};

struct WheelState {
  WheelCollider* wheel = nullptr;
  uint64_t id = 0;
  BodyState* body = nullptr;
  float omega = 0.0f;  // rad/s
  float spinDegrees = 0.0f;
  float compression = 0.0f;
  bool grounded = false;
  WheelHit hit;
  const btCollisionObject* groundObject = nullptr;
  float lastForwardSlip = 0.0f;
  float lastSidewaysSlip = 0.0f;
  bool needsPlacing = true;
};

struct JointState {
  ConfigurableJoint* joint = nullptr;
  uint64_t id = 0;
  BodyState* a = nullptr;
  BodyState* b = nullptr;
  RigidBody* builtConnected = nullptr;
  bool builtCollision = false;
  bool built = false;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

struct CharacterState {
  CharacterController* controller = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btCapsuleShape> shape;
  std::unique_ptr<btCollisionObject> object;
  float builtHeight = 0.0f;
  float builtRadius = 0.0f;
};

/// Builds a Bullet shape for a collider at its object's current scale (nullptr for an
/// empty or unusable description, with a log line). `dynamic` turns a triangle mesh into
/// its hull.
std::unique_ptr<btCollisionShape> buildShape(const Collider& collider, bool dynamic,
                                             std::unique_ptr<btTriangleMesh>& meshOut);

/// One step of every wheel of a body, inside the world's pre-step: suspension, spin and
/// tyre friction as impulses on the body's working velocity.
void stepWheels(btDiscreteDynamicsWorld& world, BodyState& body, const btVector3& gravity,
                float dt);

/// The collider a manifold point refers to on one side (compound child index), or nullptr.
inline ColliderState* colliderOf(const btCollisionObject* object, int childIndex) {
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
/// The body a collision object belongs to (a body, or a collider following one).
inline BodyState* bodyOf(const btCollisionObject* object) {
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

/// The Bullet world behind a PhysicsWorld (for the character capsule's sweeps).
btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world);

}  // namespace physics_detail

}  // namespace platform
