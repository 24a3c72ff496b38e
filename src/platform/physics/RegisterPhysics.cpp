/*
 * Builds the table that ties text names to the members of the physics components. One call adds
 * the joint motion enum and then each component type, chaining a name and a member pointer for
 * every exposed field. The solid collider shapes share a helper for the settings they inherit from
 * Collider, while wheels and character controllers list their own fields in full. The strings are
 * what data refers to: a C++ member can be renamed freely as long as its string stays the same.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

namespace {

// A template because each shape has its own builder type, while the three members belong to the
// Collider base. A setting added here reaches all four shapes that call it.
template <class T>
void colliderFields(TypeBuilder<T>& t) {
  t.field("isTrigger", &Collider::isTrigger)
      .field("friction", &Collider::friction)
      .field("bounciness", &Collider::bounciness);
}

}  // namespace

void registerPhysicsComponents(Registry& reg) {
  // The names stand for the values of the six motion fields of ConfigurableJoint, which is
  // registered further down.
  reg.addEnum<JointMotion>({{"Locked", JointMotion::Locked},
                            {"Limited", JointMotion::Limited},
                            {"Free", JointMotion::Free}});

  // Covers the plain settings only. Velocity and centre of mass are not listed; code sets them
  // through RigidBody's methods.
  reg.add<RigidBody>("RigidBody")
      .field("mass", &RigidBody::mass)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("useGravity", &RigidBody::useGravity)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("interpolate", &RigidBody::interpolate)
      .field("freezeRotation", &RigidBody::freezeRotation);

  // The builder is kept in a variable because colliderFields takes it by non-const reference, and
  // the shape's own fields are then added to the same builder.
  auto box = reg.add<BoxCollider>("BoxCollider");
  colliderFields(box);
  box.field("center", &BoxCollider::center).field("size", &BoxCollider::size);

  auto sphere = reg.add<SphereCollider>("SphereCollider");
  colliderFields(sphere);
  sphere.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);

  auto capsule = reg.add<CapsuleCollider>("CapsuleCollider");
  colliderFields(capsule);
  capsule.field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);

  // Has no centre or size of its own here; the geometry comes from the vertex and triangle fields.
  auto mesh = reg.add<MeshCollider>("MeshCollider");
  colliderFields(mesh);
  mesh.field("convex", &MeshCollider::convex)
      .field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles);

  // Does not go through colliderFields, so it exposes no trigger flag, friction or bounciness.
  // Grip is described instead by two matching sets of five values, one forward and one sideways; a
  // value added to one set usually needs its twin in the other.
  reg.add<WheelCollider>("WheelCollider")
      .field("center", &WheelCollider::center)
      .field("radius", &WheelCollider::radius)
      .field("mass", &WheelCollider::mass)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("suspensionSpring", &WheelCollider::suspensionSpring)
      .field("suspensionDamper", &WheelCollider::suspensionDamper)
      .field("targetPosition", &WheelCollider::targetPosition)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle)
      .field("maxGroundAngle", &WheelCollider::maxGroundAngle)
      .field("forwardExtremumSlip", &WheelCollider::forwardExtremumSlip)
      .field("forwardExtremumValue", &WheelCollider::forwardExtremumValue)
      .field("forwardAsymptoteSlip", &WheelCollider::forwardAsymptoteSlip)
      .field("forwardAsymptoteValue", &WheelCollider::forwardAsymptoteValue)
      .field("forwardStiffness", &WheelCollider::forwardStiffness)
      .field("sidewaysExtremumSlip", &WheelCollider::sidewaysExtremumSlip)
      .field("sidewaysExtremumValue", &WheelCollider::sidewaysExtremumValue)
      .field("sidewaysAsymptoteSlip", &WheelCollider::sidewaysAsymptoteSlip)
      .field("sidewaysAsymptoteValue", &WheelCollider::sidewaysAsymptoteValue)
      .field("sidewaysStiffness", &WheelCollider::sidewaysStiffness);

  // The three linear axes share one limit. Of the angular axes, x has separate low and high
  // limits, while y and z have a single value each.
  reg.add<ConfigurableJoint>("ConfigurableJoint")
      .field("connectedBody", &ConfigurableJoint::connectedBody)
      .field("enableCollision", &ConfigurableJoint::enableCollision)
      .field("anchor", &ConfigurableJoint::anchor)
      .field("axis", &ConfigurableJoint::axis)
      .field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
      .field("xMotion", &ConfigurableJoint::xMotion)
      .field("yMotion", &ConfigurableJoint::yMotion)
      .field("zMotion", &ConfigurableJoint::zMotion)
      .field("angularXMotion", &ConfigurableJoint::angularXMotion)
      .field("angularYMotion", &ConfigurableJoint::angularYMotion)
      .field("angularZMotion", &ConfigurableJoint::angularZMotion)
      .field("linearLimit", &ConfigurableJoint::linearLimit)
      .field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
      .field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
      .field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .field("angularZLimit", &ConfigurableJoint::angularZLimit);

  // Lists its own shape and movement settings and, like the wheel, skips the shared collider
  // fields.
  reg.add<CharacterController>("CharacterController")
      .field("center", &CharacterController::center)
      .field("height", &CharacterController::height)
      .field("radius", &CharacterController::radius)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace platform
