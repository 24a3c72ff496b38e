// A wheel on a car's rigid body: a ray cast along the body's down axis from the wheel
// object's position (+ `center`), with a spring-damper suspension, a spinning wheel driven
// by motor and brake torques, and tyre friction from slip curves. Its casts ignore trigger
// volumes, the car's own colliders and bodies jointed to the car with collision off (a
// hitched trailer).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Collider;
class RigidBody;
namespace physics_detail {
struct WheelState;
}

/// Tyre force (as a fraction of the load) against slip: rises from (0, 0) to the extremum,
/// then falls to the asymptote and stays there; everything times `stiffness`.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  /// The curve at |slip| (two cubic Hermite pieces, flat at both ends), times stiffness.
  float evaluate(float slip) const;
};

/// A wheel's ground contact.
struct WheelHit {
  Vec3 point;
  Vec3 normal;
  /// Direction the tyre rolls (steered, on the ground) and its sideways axis (to the right).
  Vec3 forwardDir;
  Vec3 sidewaysDir;
  /// Suspension force pressing the wheel on the ground, newtons.
  float force = 0.0f;
  /// (spin × radius − forward speed) / forward speed: > 0 spinning, < 0 locking.
  float forwardSlip = 0.0f;
  /// Slip angle in radians, signed (> 0 sliding to the right); 0 below 0.5 m/s. Ordinary
  /// driving stays under 0.01, a real slide is above 0.07.
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

class WheelCollider : public Component {
 public:
  ~WheelCollider() override;

  /// Offset of the suspension's top in the wheel object's frame.
  Vec3 center;
  /// Metres.
  float radius = 0.5f;
  /// Kilograms; the wheel's spin inertia is ½ m r².
  float mass = 20.0f;
  /// Travel of the suspension, metres; the wheel hangs that far below the top when free.
  float suspensionDistance = 0.3f;
  /// N/m and N·s/m.
  float suspensionSpring = 35000.0f;
  float suspensionDamper = 4500.0f;
  /// Where the spring rests under the car's weight: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
  /// Newton-metres; motor may be negative (reverse), brake is >= 0.
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  /// Degrees about the body's up axis, positive to the right.
  float steerAngle = 0.0f;
  /// Surfaces steeper than this (degrees from up) are not ground.
  float maxGroundAngle = 80.0f;
  /// Tyre curves along the rolling direction (slip = forward slip) and across it (slip =
  /// slip angle, radians); flat fields so scene data can set each one.
  float forwardExtremumSlip = 0.4f;
  float forwardExtremumValue = 1.0f;
  float forwardAsymptoteSlip = 0.8f;
  float forwardAsymptoteValue = 0.5f;
  float forwardStiffness = 1.0f;
  float sidewaysExtremumSlip = 0.2f;
  float sidewaysExtremumValue = 1.0f;
  float sidewaysAsymptoteSlip = 0.5f;
  float sidewaysAsymptoteValue = 0.75f;
  float sidewaysStiffness = 1.0f;

  WheelFrictionCurve forwardFriction() const {
    return {forwardExtremumSlip, forwardExtremumValue, forwardAsymptoteSlip, forwardAsymptoteValue,
            forwardStiffness};
  }
  WheelFrictionCurve sidewaysFriction() const {
    return {sidewaysExtremumSlip, sidewaysExtremumValue, sidewaysAsymptoteSlip,
            sidewaysAsymptoteValue, sidewaysStiffness};
  }
  void setForwardFriction(const WheelFrictionCurve& c);
  void setSidewaysFriction(const WheelFrictionCurve& c);

  /// World position and rotation of the wheel: suspension travel, steer and spin applied.
  /// Follows the (possibly interpolated) drawn pose of the car.
  void getWorldPose(Vec3& pos, Quat& rot) const;
  bool isGrounded() const;
  /// False (and `hit` zeroed) when the wheel is in the air.
  bool getGroundHit(WheelHit& hit) const;
  /// Spin, revolutions per minute.
  float rpm() const;
  /// Compression of the suspension, metres (0 = fully extended).
  float compression() const;
  /// The body the wheel belongs to (the nearest RigidBody on the object or a parent).
  RigidBody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

  /// World internals.
  physics_detail::WheelState* state() const { return state_; }
  void setState(physics_detail::WheelState* s) { state_ = s; }

 private:
  physics_detail::WheelState* state_ = nullptr;
};

}  // namespace platform
