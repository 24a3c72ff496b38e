// The base of every collider: a shape on a scene object that is part of a rigid body (the
// nearest RigidBody on the object or a parent) or static when there is none. A trigger
// collider does not push anything; it reports colliders entering, staying and leaving.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderState;
}

/// A collider's shape in the collider object's own frame, before its scale is applied.
struct ShapeDesc {
  enum class Kind { None, Box, Sphere, Capsule, ConvexHull, TriangleMesh };
  Kind kind = Kind::None;
  Vec3 center;
  /// Box: half the size on each axis.
  Vec3 halfExtents;
  /// Sphere and capsule radius; capsule total height (end to end); capsule axis 0, 1, 2.
  float radius = 0.0f;
  float height = 0.0f;
  int axis = 1;
  /// Convex hull points / triangle mesh vertices and indices (three per triangle). Owned by
  /// the collider; read when the shape is built.
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* triangles = nullptr;
};

class Collider : public Component {
 public:
  ~Collider() override;

  /// Reports overlaps instead of colliding. Read when the collider is enabled; call
  /// rebuildShape() after changing it (or a size) on a live collider.
  bool isTrigger = false;
  /// Coulomb friction coefficient (0 = ice) and restitution (0 = no bounce, 1 = full).
  float friction = 0.6f;
  float bounciness = 0.0f;

  /// The rigid body this collider belongs to, or nullptr for a static one. Known once the
  /// world has placed the collider (the first physics step or query after it was enabled).
  RigidBody* attachedRigidbody() const;
  /// The shape to build from the fields.
  virtual ShapeDesc shape() const = 0;
  /// Builds the shape again from the fields at the next physics step or query.
  void rebuildShape();
  /// World-space box around the collider (its position alone until placed).
  void bounds(Vec3& min, Vec3& max) const;

  void onEnable() override;
  void onDisable() override;

  /// World internals.
  physics_detail::ColliderState* state() const { return state_; }
  void setState(physics_detail::ColliderState* s) { state_ = s; }

 private:
  physics_detail::ColliderState* state_ = nullptr;
};

}  // namespace platform
