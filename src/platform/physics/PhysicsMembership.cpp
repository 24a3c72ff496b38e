// Components joining and leaving the world. Each gets a state the world owns; a change
// to which colliders, bodies or wheels exist is placed before the next step or query.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

using namespace physics_detail;

namespace {

/// Gives a component a new state that `owned` keeps, pointing back at it through `back`.
/// False when the component has joined already.
template <class State, class Comp>
bool adopt(std::vector<std::unique_ptr<State>>& owned, Comp& component, Comp* State::*back,
           uint64_t& nextId) {
  if (component.state()) return false;
  auto s = std::make_unique<State>();
  (*s).*back = &component;
  s->id = nextId++;
  component.setState(s.get());
  owned.push_back(std::move(s));
  return true;
}

/// Frees a state the world owns (its component has let go of it).
template <class State>
void discard(std::vector<std::unique_ptr<State>>& owned, const State* s) {
  std::erase_if(owned, [s](const std::unique_ptr<State>& p) { return p.get() == s; });
}

}  // namespace

void PhysicsWorld::objectDestroyed(SceneObject& object) {
  // Components leave in onDisable; this catches any still registered on the object.
  for (auto& c : object.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->state()) remove(*col);
    if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->state()) remove(*rb);
    if (auto* w = dynamic_cast<WheelCollider*>(c.get()); w && w->state()) remove(*w);
    if (auto* j = dynamic_cast<ConfigurableJoint*>(c.get()); j && j->state()) remove(*j);
    if (auto* ch = dynamic_cast<CharacterController*>(c.get()); ch && ch->state()) remove(*ch);
  }
}

void PhysicsWorld::add(Collider& c) {
  if (adopt(impl_->colliders, c, &ColliderState::collider, impl_->nextId))
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
  ColliderState* s = c.state();
  if (!s) return;
  impl_->removePairsOf(*s);
  impl_->detachCollider(*s);
  std::erase(impl_->statics, s);
  c.setState(nullptr);
  discard(impl_->colliders, s);
  impl_->structureDirty = true;
}

void PhysicsWorld::refresh(Collider& c) {
  if (ColliderState* s = c.state()) {
    s->needsPlacing = true;
    impl_->structureDirty = true;
  }
}

void PhysicsWorld::add(RigidBody& b) {
  if (adopt(impl_->bodies, b, &BodyState::body, impl_->nextId)) impl_->structureDirty = true;
}

void PhysicsWorld::remove(RigidBody& b) {
  BodyState* s = b.state();
  if (!s) return;
  Impl& I = *impl_;
  // Keep the motion for a body that comes back (a car hidden and shown again).
  if (s->rb) {
    b.setState(nullptr);
    b.setVelocity(toVec(s->rb->getLinearVelocity()));
    b.setAngularVelocity(toVec(s->rb->getAngularVelocity()));
  }
  for (auto& j : I.joints)
    if (j->a == s || j->b == s) {
      if (j->constraint) I.world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->built = false;
      j->a = j->b = nullptr;
    }
  if (s->rb)
    for (auto& o : I.bodies) std::erase(o->linked, s->rb.get());
  // Its colliders become scenery or find another body at the next placing.
  for (std::vector<ColliderState*>* list : {&s->solids, &s->triggers})
    for (ColliderState* c : std::vector<ColliderState*>(*list)) {
      I.removePairsOf(*c);
      I.detachCollider(*c);
      c->needsPlacing = true;
    }
  for (WheelState* w : s->wheels) w->body = nullptr;
  if (s->inWorld) I.world.removeRigidBody(s->rb.get());
  b.setState(nullptr);
  discard(I.bodies, s);
  std::erase(I.writeOrder, s);
  I.structureDirty = true;
}

void PhysicsWorld::add(WheelCollider& w) {
  if (adopt(impl_->wheels, w, &WheelState::wheel, impl_->nextId)) impl_->structureDirty = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
  WheelState* s = w.state();
  if (!s) return;
  if (s->body) std::erase(s->body->wheels, s);
  w.setState(nullptr);
  discard(impl_->wheels, s);
}

void PhysicsWorld::add(ConfigurableJoint& j) {
  adopt(impl_->joints, j, &JointState::joint, impl_->nextId);
}

void PhysicsWorld::remove(ConfigurableJoint& j) {
  JointState* s = j.state();
  if (!s) return;
  impl_->dropConstraint(*s);
  j.setState(nullptr);
  discard(impl_->joints, s);
}

void PhysicsWorld::add(CharacterController& c) {
  adopt(impl_->characters, c, &CharacterState::controller, impl_->nextId);
}

void PhysicsWorld::remove(CharacterController& c) {
  CharacterState* s = c.state();
  if (!s) return;
  if (s->object) impl_->world.removeCollisionObject(s->object.get());
  c.setState(nullptr);
  discard(impl_->characters, s);
}

}  // namespace platform
