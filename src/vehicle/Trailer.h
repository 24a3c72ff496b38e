// A trailer's own running gear: its visible wheels follow its wheel colliders, and once it
// is hitched its grounded wheels get a token motor torque so it rolls freely behind the car.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class RigidBody;
class SceneObject;
class WheelCollider;
}  // namespace platform

namespace carpark {

/// Motor torque (N m) on each grounded wheel of a hitched trailer.
inline constexpr float kTrailerWheelTorque = 0.5f;

class Trailer : public platform::Component {
 public:
  std::vector<platform::Ref<platform::WheelCollider>> Wheel_Colliders;
  /// The visible wheels, one per collider in the same order.
  std::vector<platform::Ref<platform::SceneObject>> Wheel_Transforms;
  /// The trailer's body; its own, at start.
  platform::Ref<platform::RigidBody> rigid;
  /// Centre of mass in the trailer's frame, metres (a little ahead of the axle).
  platform::Vec3 centerOfMass;
  /// Hitched.
  bool isActive = false;

  /// Hitched or not: this flag, the indicators' switch on this object, and whether the
  /// joint's two bodies collide.
  void SetActive(bool state);
  /// Couples the joint on this object to `car` at this frame's end of logic: the coupler
  /// (the joint's anchor) is first pulled onto `hitchPoint` (sideways and lengthways), since
  /// the hitch trigger is roomy and a driver need not back up to the centimetre. Done in
  /// the frame step, not in a trigger report, where the physics would undo the move.
  void coupleTo(platform::RigidBody& car, platform::SceneObject& hitchPoint);

  void onStart() override;
  void onFrame() override;

 private:
  void couple();

  platform::Ref<platform::RigidBody> couplingTo_;
  platform::Ref<platform::SceneObject> hitchPoint_;
};

}  // namespace carpark
