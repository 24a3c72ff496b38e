// Placeholder definitions until the Bullet world lands.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

// Gives the physics classes definitions that link and run without simulating anything. Queries
// report no hit, the step, add and remove calls leave everything as it was, and nothing here
// touches Bullet. What state there is sits in the components: a body hands back the velocities and
// local centre of mass it was given, and a joint keeps its connected body. No call depends on an
// earlier one except such a getter on its setter.
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
// Defaulted here, after Impl is complete, because destroying the owned Impl needs its full type.
PhysicsWorld::~PhysicsWorld() = default;
// Always null, so callers must test the result before using it.
PhysicsWorld* PhysicsWorld::current() {
  return nullptr;
}
Vec3 PhysicsWorld::gravity() const {
  return {0, -9.81f, 0};
}
void PhysicsWorld::setGravity(Vec3) {}
void PhysicsWorld::setLayerCollision(int, int, bool) {}
bool PhysicsWorld::layersCollide(int, int) const {
  return true;
}
// A miss leaves the RaycastHit as the caller passed it, so its fields mean something only after a
// true result.
bool PhysicsWorld::raycast(Vec3, Vec3, float, RaycastHit&, uint32_t, bool) {
  return false;
}
bool PhysicsWorld::linecast(Vec3, Vec3, RaycastHit&, uint32_t, bool) {
  return false;
}
bool PhysicsWorld::sphereCast(Vec3, float, Vec3, float, RaycastHit&, uint32_t) {
  return false;
}
int64_t PhysicsWorld::stepCount() const {
  return 0;
}
double PhysicsWorld::lastWheelMicros() const {
  return 0;
}
void PhysicsWorld::physicsStep(float) {}
void PhysicsWorld::afterPhysics(float) {}
void PhysicsWorld::objectDestroyed(SceneObject&) {}
void PhysicsWorld::add(Collider&) {}
void PhysicsWorld::remove(Collider&) {}
void PhysicsWorld::add(RigidBody&) {}
void PhysicsWorld::remove(RigidBody&) {}
void PhysicsWorld::add(WheelCollider&) {}
void PhysicsWorld::remove(WheelCollider&) {}
void PhysicsWorld::add(ConfigurableJoint&) {}
void PhysicsWorld::remove(ConfigurableJoint&) {}
void PhysicsWorld::add(CharacterController&) {}
void PhysicsWorld::remove(CharacterController&) {}
void PhysicsWorld::sync() {}

Collider::~Collider() = default;
RigidBody* Collider::attachedRigidbody() const {
  return nullptr;
}
void Collider::rebuildShape() {}
// Both corners get the same default point, so the box has no extent.
void Collider::bounds(Vec3& mn, Vec3& mx) const {
  mn = mx = Vec3{};
}
void Collider::onEnable() {}
void Collider::onDisable() {}

RigidBody::~RigidBody() = default;
// Returns exactly what setVelocity last stored; steps and addForce do not change it.
Vec3 RigidBody::velocity() const {
  return pendingVelocity_;
}
void RigidBody::setVelocity(Vec3 v) {
  pendingVelocity_ = v;
}
Vec3 RigidBody::angularVelocity() const {
  return pendingAngularVelocity_;
}
void RigidBody::setAngularVelocity(Vec3 w) {
  pendingAngularVelocity_ = w;
}
// The point is ignored and the spin adds nothing: with velocity (1, 0, 0) every point reads (1, 0,
// 0), whatever the angular velocity.
Vec3 RigidBody::pointVelocity(Vec3) const {
  return pendingVelocity_;
}
void RigidBody::setCenterOfMass(Vec3 local) {
  centerOfMass_ = local;
}
// Independent of centerOfMass_, so setCenterOfMass shows only through centerOfMass().
Vec3 RigidBody::worldCenterOfMass() const {
  return {};
}
Vec3 RigidBody::position() const {
  return {};
}
Quat RigidBody::rotation() const {
  return {};
}
void RigidBody::addForce(Vec3, ForceMode) {}
void RigidBody::addForceAtPosition(Vec3, Vec3, ForceMode) {}
void RigidBody::addTorque(Vec3, ForceMode) {}
bool RigidBody::isSleeping() const {
  return false;
}
void RigidBody::wakeUp() {}
void RigidBody::onEnable() {}
void RigidBody::onDisable() {}

// Flat at every slip: an extremumValue of 1 with stiffness 1.5 gives 1.5 at slip 0 and at slip 2
// alike.
float WheelFrictionCurve::evaluate(float) const {
  return extremumValue * stiffness;
}
WheelCollider::~WheelCollider() = default;
void WheelCollider::setForwardFriction(const WheelFrictionCurve&) {}
void WheelCollider::setSidewaysFriction(const WheelFrictionCurve&) {}
void WheelCollider::getWorldPose(Vec3& pos, Quat& rot) const {
  pos = {};
  rot = {};
}
bool WheelCollider::isGrounded() const {
  return false;
}
// Resets the hit before returning false, so a reused WheelHit keeps no old contact; the raycasts
// above leave theirs alone.
bool WheelCollider::getGroundHit(WheelHit& hit) const {
  hit = {};
  return false;
}
float WheelCollider::rpm() const {
  return 0;
}
float WheelCollider::compression() const {
  return 0;
}
RigidBody* WheelCollider::attachedRigidbody() const {
  return nullptr;
}
void WheelCollider::onEnable() {}
void WheelCollider::onDisable() {}

ConfigurableJoint::~ConfigurableJoint() = default;
void ConfigurableJoint::setConnectedBody(RigidBody* b) {
  connectedBody = Ref<RigidBody>(b);
}
RigidBody* ConfigurableJoint::body() const {
  return nullptr;
}
void ConfigurableJoint::onEnable() {}
void ConfigurableJoint::onDisable() {}

CharacterController::~CharacterController() = default;
uint32_t CharacterController::move(Vec3) {
  return 0;
}
void CharacterController::onEnable() {}
void CharacterController::onDisable() {}

// Answers directly rather than through PhysicsWorld::current(), so it can be called with no world.
bool Physics::raycast(Vec3, Vec3, float, RaycastHit&, uint32_t) {
  return false;
}
bool Physics::raycast(Vec3, Vec3, float, uint32_t) {
  return false;
}
bool Physics::linecast(Vec3, Vec3, RaycastHit&, uint32_t) {
  return false;
}
bool Physics::linecast(Vec3, Vec3, uint32_t) {
  return false;
}
void Physics::ignoreLayerCollision(int, int, bool) {}

void registerPhysicsComponents(Registry&) {}

}  // namespace platform
