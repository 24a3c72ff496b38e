/*
 * Keeps the joint registered with its scene's physics world while it is enabled. Enabling only
 * adds it; disabling or destroying it removes it if a world still exists.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

ConfigurableJoint::~ConfigurableJoint() {
  // A joint already removed has a null state, so destruction skips the lookup.
  if (state_)
    if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

void ConfigurableJoint::onEnable() {
  PhysicsWorld::of(scene()).add(*this);
}

void ConfigurableJoint::onDisable() {
  if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

void ConfigurableJoint::setConnectedBody(RigidBody* b) {
  connectedBody = Ref<RigidBody>(b);
}

RigidBody* ConfigurableJoint::body() const {
  return object().getComponentInParent<RigidBody>();
}

}  // namespace platform
