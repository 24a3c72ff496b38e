// A rigid body: makes its scene object (and the colliders on it and its children that
// have no body of their own) move under forces, gravity and contacts. The object's
// transform follows the body after every physics step (smoothed between steps when
// `interpolate` is set); moving the transform from game code teleports the body.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

namespace physics_detail {
struct BodyState;
}

/// How addForce interprets its vector.
enum class ForceMode {
  Force,           ///< newtons, applied over the step
  Acceleration,    ///< m/s², applied over the step, mass ignored
  Impulse,         ///< N·s, at once
  VelocityChange,  ///< m/s, at once, mass ignored
};

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  /// Kilograms; values <= 0 (or not finite) are read as 1e-3.
  float mass = 1.0f;
  /// Linear and angular drag: each step velocity *= 1 / (1 + drag × 0.02). Any huge value
  /// (1e19, infinity) stops the body dead; negative or NaN values read as 0.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved only by its transform (game code); pushes others but is not pushed. Writing the
  /// field or calling setKinematic takes effect at the next step; velocities are cleared.
  bool isKinematic = false;
  /// Draw the pose blended between the last two physics steps instead of the last one.
  bool interpolate = false;
  /// No rotation from contacts or forces.
  bool freezeRotation = false;

  void setKinematic(bool kinematic) { isKinematic = kinematic; }

  /// Metres per second, world frame.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  /// Radians per second, world frame.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  /// Velocity of the body at a world point.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  /// The centre of mass in the object's frame (default: the object's origin).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vec3 local);
  Vec3 worldCenterOfMass() const;

  /// The pose of the last physics step (the transform may be interpolated).
  Vec3 position() const;
  Quat rotation() const;

  /// Forces act through the centre of mass for the next physics step; impulse modes at once.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// N·m (or the mode's unit), world frame.
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

  /// World internals.
  physics_detail::BodyState* state() const { return state_; }
  void setState(physics_detail::BodyState* s) { state_ = s; }

 private:
  physics_detail::BodyState* state_ = nullptr;
  Vec3 centerOfMass_;
  // Kept while the body is not in a world, handed over when it joins.
  Vec3 pendingVelocity_;
  Vec3 pendingAngularVelocity_;
};

}  // namespace platform
