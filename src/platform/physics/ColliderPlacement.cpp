// Placing colliders: a solid collider under a rigid body becomes a part of the body's
// compound shape, a trigger under one follows the body as its own object, and any other
// collider is static scenery. Wheels are handed to their body here too.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

using namespace physics_detail;

// Scale is left out on purpose of the pose: it goes into the shape in buildShape and into the
// centre in shapeOffset.
btTransform physics_detail::poseOf(const SceneObject& object) {
  const Transform& t = object.transform();
  return btTransform(toBt(t.rotation().normalized()), toBt(t.position()));
}

// Finds the nearest RigidBody, from the object upwards, that has a state in the world. One without
// a state is passed over and the search goes on to the parents above it.
RigidBody* physics_detail::placedBodyFor(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->state()) return rb;
  return nullptr;
}

// Uses s.trigger, the value from the last placement, because it tells which of the body's lists
// holds the collider; isTrigger may have changed since. The Bullet object leaves the world before
// it is freed, as the world keeps a plain pointer to it.
void PhysicsWorld::Impl::detachCollider(ColliderState& s) {
  if (s.object) {
    world.removeCollisionObject(s.object.get());
    s.object.reset();
  }
  if (s.body && !s.trigger) {
    std::erase(s.body->solids, &s);
    s.body->shapeDirty = true;
  }
  if (s.body && s.trigger) std::erase(s.body->triggers, &s);
  s.body = nullptr;
  s.childIndex = -1;
}

btTransform PhysicsWorld::Impl::shapeOffset(const Collider& c) {
  // The scale keeps its sign here, so a centre of x = 1 at scale -2 lands at -2, on the mirrored
  // side.
  Vec3 centre = Vec3::scale(c.shape().center, c.object().transform().lossyScale());
  return translation(toBt(centre));
}

void PhysicsWorld::Impl::attachCollider(ColliderState& s) {
  Collider& c = *s.collider;
  RigidBody* rb = placedBodyFor(c.object());
  BodyState* body = rb ? rb->state() : nullptr;
  s.trigger = c.isTrigger;
  s.layer = c.object().layer();
  s.shape = buildShape(c, body != nullptr, s.mesh);
  s.needsPlacing = false;
  if (!s.shape) return;
  s.body = body;
  if (body) {
    // The shape's pose in the body's frame: without rotation or scale, a body at x = 10 and a
    // collider at x = 12 with centre 0.5 give 2.5. The centre of mass is not part of it;
    // rebuildBody adds that shift.
    s.localPose = poseOf(body->body->object()).inverse() * poseOf(c.object()) * shapeOffset(c);
  }
  if (body && !s.trigger) {
    body->solids.push_back(&s);
    // Sorting by id keeps the compound's child order, and the first solid that supplies the body's
    // friction, independent of the order of placing.
    std::sort(body->solids.begin(), body->solids.end(),
              [](ColliderState* x, ColliderState* y) { return x->id < y->id; });
    body->shapeDirty = true;
    return;
  }
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setUserIndex(static_cast<int>(Owner::Collider));
  s.object->setUserPointer(&s);
  s.object->setFriction(c.friction);
  s.object->setRestitution(c.bounciness);
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  // Static scenery "sleeps" so the world neither refreshes its bounds every step nor
  // tests it against resting bodies; followers of a body stay awake.
  s.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  if (body) {
    body->triggers.push_back(&s);
    s.object->setWorldTransform(body->cur * s.localPose);
  } else {
    s.object->setWorldTransform(poseOf(c.object()) * shapeOffset(c));
    // Remembered so that syncBodies moves the object only once its transform changes again.
    s.version = c.object().transform().version();
  }
  world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
}

// Triggers are not in the compound, so they have to be moved each time the body's pose is set.
void PhysicsWorld::Impl::placeFollowers(BodyState& b) {
  for (ColliderState* t : b.triggers) {
    t->object->setWorldTransform(b.cur * t->localPose);
    world.updateSingleAabb(t->object.get());
  }
}

// The order matters: colliders and wheels join their bodies first and only mark them dirty, then
// each dirty body is rebuilt once, however many parts changed. The lists of plain pointers are
// refilled last.
void PhysicsWorld::Impl::placeAll() {
  // Colliders whose body changed (a body joined or left) are placed again.
  for (auto& s : colliders) {
    RigidBody* want = placedBodyFor(s->collider->object());
    BodyState* wantState = want ? want->state() : nullptr;
    if (s->needsPlacing || wantState != s->body || s->trigger != s->collider->isTrigger) {
      detachCollider(*s);
      attachCollider(*s);
    }
  }
  for (auto& w : wheels) {
    RigidBody* want = placedBodyFor(w->wheel->object());
    BodyState* wantState = want ? want->state() : nullptr;
    if (wantState != w->body) {
      if (w->body) std::erase(w->body->wheels, w.get());
      w->body = wantState;
      if (wantState) {
        wantState->wheels.push_back(w.get());
        std::sort(wantState->wheels.begin(), wantState->wheels.end(),
                  [](WheelState* x, WheelState* y) { return x->id < y->id; });
        wantState->shapeDirty = true;  // wheeled bodies stay awake
      }
    }
  }
  // A new body has no btRigidBody yet and is built even if no collider ever marked it dirty.
  for (auto& b : bodies)
    if (b->shapeDirty || !b->rb) rebuildBody(*b);
  writeOrder.clear();
  for (auto& b : bodies) writeOrder.push_back(b.get());
  statics.clear();
  for (auto& c : colliders)
    if (c->object && !c->body) {
      // Kept so that syncBodies can check a static collider for movement with one version
      // comparison.
      c->transform = &c->collider->object().transform();
      statics.push_back(c.get());
    }
}

}  // namespace platform
