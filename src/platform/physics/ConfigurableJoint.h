// A joint between this object's rigid body and `connectedBody` (or the world when none):
// each of the three linear and three angular axes is locked, limited or free. The joint's
// axes: x = `axis`, y = `secondaryAxis`, z = their cross product, in this body's frame at
// `anchor`. Used for the trailer hitch (all linear locked, yaw limited).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class RigidBody;
namespace physics_detail {
struct JointState;
}

enum class JointMotion { Locked, Limited, Free };

class ConfigurableJoint : public Component {
 public:
  ~ConfigurableJoint() override;

  /// Changing it (or `enableCollision`) rebuilds the joint at the next physics step, with
  /// the connected anchor at the anchor's world point at that moment.
  Ref<RigidBody> connectedBody;
  /// Whether the two linked bodies collide with each other.
  bool enableCollision = false;
  Vec3 anchor;
  Vec3 axis = Vec3::right();
  Vec3 secondaryAxis = Vec3::up();
  JointMotion xMotion = JointMotion::Free;
  JointMotion yMotion = JointMotion::Free;
  JointMotion zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free;
  JointMotion angularYMotion = JointMotion::Free;
  JointMotion angularZMotion = JointMotion::Free;
  /// Metres either side, for limited linear axes.
  float linearLimit = 0.0f;
  /// Degrees; x has a low and high limit, y and z are symmetric (± the value).
  float lowAngularXLimit = -45.0f;
  float highAngularXLimit = 45.0f;
  float angularYLimit = 45.0f;
  float angularZLimit = 45.0f;

  void setConnectedBody(RigidBody* body);
  /// The body this joint is on (the nearest RigidBody on the object or a parent).
  RigidBody* body() const;

  void onEnable() override;
  void onDisable() override;

  /// World internals.
  physics_detail::JointState* state() const { return state_; }
  void setState(physics_detail::JointState* s) { state_ = s; }

 private:
  physics_detail::JointState* state_ = nullptr;
};

}  // namespace platform
