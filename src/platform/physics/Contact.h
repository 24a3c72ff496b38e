// What the physics world reports: a new contact between solid bodies, a ray or line cast
// hit, and the flags of a character capsule's move.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

/// A new contact between two solid colliders, as seen from one side. Sent once when the
/// pair starts touching (not again while it stays in touch).
struct Contact {
  /// This side's collider and the other side's.
  Collider* collider = nullptr;
  Collider* other = nullptr;
  /// The other side's rigid body (nullptr for a static collider).
  RigidBody* otherBody = nullptr;
  /// The other side's rigid body's object, or the other collider's object without one.
  SceneObject* otherObject = nullptr;
  /// Velocity of this side minus the other's at the contact point, m/s, measured before
  /// the contact was resolved (so it is the closing speed, not the bounce).
  Vec3 relativeVelocity;
  /// World contact point and the normal pointing from the other side towards this one.
  Vec3 point;
  Vec3 normal;
};

/// Every layer (scene objects have layers 0..31).
inline constexpr uint32_t kAllLayers = 0xffffffffu;

/// The nearest hit of a ray or line cast.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  /// Metres from the cast's origin.
  float distance = 0.0f;
  Collider* collider = nullptr;
  /// The hit collider's rigid body, nullptr for a static collider.
  RigidBody* rigidbody = nullptr;
};

}  // namespace platform
