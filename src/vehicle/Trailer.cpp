/*
 * Pulls a trailer onto a car's hitch, connects the two through the joint on the trailer's own
 * object, and poses and drives its wheels. coupleTo just records the two ends; the next onFrame
 * passes them to couple, which shifts the trailer and then connects the joint. Coupling leaves
 * isActive alone, so wheel torque depends on a separate SetActive call.
 */
#include "vehicle/Trailer.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/FlashLight.h"

namespace carpark {

void Trailer::SetActive(bool state) {
  isActive = state;
  if (auto* lights = object().getComponent<FlashLight>()) lights->isActive = state;
  if (auto* joint = object().getComponent<platform::ConfigurableJoint>())
    joint->enableCollision = state;
}

void Trailer::coupleTo(platform::RigidBody& car, platform::SceneObject& hitchPoint) {
  couplingTo_ = &car;
  hitchPoint_ = &hitchPoint;
}

void Trailer::couple() {
  platform::RigidBody* car = couplingTo_.get();
  platform::SceneObject* point = hitchPoint_.get();
  // Cleared before the early return below, so a request without a joint is dropped rather than
  // retried next frame.
  couplingTo_ = nullptr;
  auto* joint = object().getComponent<platform::ConfigurableJoint>();
  if (!car || !joint) return;
  if (point) {
    platform::Transform& pose = transform();
    // With the hitch at (5, 1, 2) and the anchor at (4.8, 0.7, 2.3) in world space, the trailer
    // moves by (0.2, 0, -0.3) and keeps its height.
    platform::Vec3 gap = point->transform().position() - pose.transformPoint(joint->anchor);
    gap.y = 0.0f;
    pose.setPosition(pose.position() + gap);
  }
  // Built at the next physics step, after the move above reaches the body.
  joint->setConnectedBody(car);
}

void Trailer::onStart() {
  if (!Wheel_Colliders.empty() && Wheel_Colliders[0])
    if (platform::RigidBody* body = Wheel_Colliders[0]->attachedRigidbody())
      body->setCenterOfMass(centerOfMass);
  rigid = object().getComponent<platform::RigidBody>();
  if (platform::RigidBody* body = rigid.get()) body->interpolate = true;
}

void Trailer::onFrame() {
  if (couplingTo_) couple();
  for (size_t i = 0; i < Wheel_Colliders.size(); ++i) {
    platform::WheelCollider* wheel = Wheel_Colliders[i].get();
    if (!wheel) continue;
    if (i < Wheel_Transforms.size())
      if (platform::SceneObject* shown = Wheel_Transforms[i].get()) {
        platform::Vec3 pos;
        platform::Quat rot;
        wheel->getWorldPose(pos, rot);
        shown->transform().setPositionAndRotation(pos, rot);
      }
    // An airborne wheel gets zero, so the torque cannot spin it up.
    if (isActive) wheel->motorTorque = wheel->isGrounded() ? kTrailerWheelTorque : 0.0f;
  }
}

}  // namespace carpark
