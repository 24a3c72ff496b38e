// Reports after a step: trigger volumes entered, stayed in and left, and solid pairs that
// started touching, to the components of both sides. The lists of known pairs are kept
// sorted by collider id, so the reports come in the same order on every run.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace physics_detail;

namespace {

/// Whether a collision object is a body of several colliders.
bool multiPart(const btCollisionObject* o) {
  return static_cast<Owner>(o->getUserIndex()) == Owner::Body &&
         static_cast<BodyState*>(o->getUserPointer())->solids.size() > 1;
}

/// What one side of a new solid contact is told.
Contact contactFor(const ColliderState& self, const ColliderState& other, Vec3 relativeVelocity,
                   Vec3 point, Vec3 normal) {
  Contact c;
  c.collider = self.collider;
  c.other = other.collider;
  c.otherBody = other.body ? other.body->body : nullptr;
  c.otherObject = c.otherBody ? &c.otherBody->object() : &other.collider->object();
  c.relativeVelocity = relativeVelocity;
  c.point = point;
  c.normal = normal;
  return c;
}

}  // namespace

void PhysicsWorld::Impl::removePairsOf(ColliderState& s) {
  // A collider that leaves the world while inside a trigger volume reports leaving.
  std::vector<Pair> leaving;
  auto drop = [&](std::vector<Pair>& v, bool report) {
    auto it = std::remove_if(v.begin(), v.end(), [&](const Pair& p) {
      bool hit = p.ca == &s || p.cb == &s;
      if (hit && report) leaving.push_back(p);
      return hit;
    });
    v.erase(it, v.end());
  };
  drop(triggerPairs, true);
  drop(contactPairs, false);
  for (const Pair& p : leaving) {
    Ref<Collider> a(p.ca->collider), b(p.cb->collider);
    deliverTrigger(2, a, b);
  }
}

template <class F>
void PhysicsWorld::Impl::sendSide(const Ref<Collider>& self, const Ref<Collider>& other, F&& f) {
  Collider* s = self.get();
  if (!s) return;
  SceneObject* targets[2] = {&s->object(), nullptr};
  if (RigidBody* rb = s->attachedRigidbody(); rb && &rb->object() != targets[0])
    targets[1] = &rb->object();
  for (SceneObject* o : targets) {
    if (!o) continue;
    // Objects and components are only freed at the end of the frame, so indices stay
    // good while handlers run (one may add components; destroyed ones read inactive).
    for (size_t i = 0; i < o->components().size(); ++i) {
      Collider* oc = other.get();
      Component* c = o->components()[i].get();
      if (!oc || !c) continue;
      if (!c->created() || !c->isActiveAndEnabled()) continue;
      f(*c, *oc);
    }
  }
}

void PhysicsWorld::Impl::deliverTrigger(int kind, const Ref<Collider>& self,
                                        const Ref<Collider>& other) {
  auto call = [kind](Component& c, Collider& o) {
    if (kind == 0)
      c.onEnter(o);
    else if (kind == 1)
      c.onInside(o);
    else
      c.onLeave(o);
  };
  sendSide(self, other, call);
  sendSide(other, self, call);
}

Vec3 PhysicsWorld::Impl::pointVelocity(const ColliderState& s, const btVector3& p) const {
  if (!s.body) return {};
  const BodyState& b = *s.body;
  btVector3 rel = p - b.rb->getCenterOfMassPosition();
  return toVec(b.preVelocity + b.preAngular.cross(rel));
}

void PhysicsWorld::Impl::gatherTouching() {
  std::vector<Pair>& triggers = scratchTriggers;
  std::vector<Pair>& contacts = scratchContacts;
  triggers.clear();
  contacts.clear();
  hits.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Only a body of several colliders needs each point's part looked up.
    const bool parts = multiPart(o0) || multiPart(o1);
    ColliderState* first0 = parts ? nullptr : colliderOf(o0, 0);
    ColliderState* first1 = parts ? nullptr : colliderOf(o1, 0);
    if (!parts && (!first0 || !first1)) continue;
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderState* c0 = parts ? colliderOf(o0, pt.m_index0) : first0;
      ColliderState* c1 = parts ? colliderOf(o1, pt.m_index1) : first1;
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      // Contact points appear a little before touching: a trigger counts only real
      // overlap; a solid pair starts at touching and lasts while the points do.
      Pair p = c0->id < c1->id ? Pair{c0->id, c1->id, c0, c1} : Pair{c1->id, c0->id, c1, c0};
      if (trigger) {
        if (pt.getDistance() <= 0.0f) triggers.push_back(p);
      } else {
        if (!parts && k > 0) {  // same pair as point 0, already decided
          if (!contacts.empty() && contacts.back() == p) continue;
        }
        bool known = std::binary_search(contactPairs.begin(), contactPairs.end(), p);
        if (known || pt.getDistance() <= 0.001f) {
          contacts.push_back(p);
          if (!known) {
            btVector3 normal = c0->id < c1->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            btVector3 point = c0->id < c1->id ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
            hits.push_back({p.a, p.b, point, normal});
          }
        }
      }
    }
  }
  std::sort(triggers.begin(), triggers.end());
  triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
  std::sort(contacts.begin(), contacts.end());
  contacts.erase(std::unique(contacts.begin(), contacts.end()), contacts.end());
}

void PhysicsWorld::Impl::reportEvents() {
  gatherTouching();
  std::vector<Pair>& triggers = scratchTriggers;
  std::vector<Pair>& contacts = scratchContacts;

  struct Event {
    int kind;  // 0 enter, 1 stay, 2 leave, 3 contact
    Ref<Collider> a, b;
    Contact ca, cb;
  };
  std::vector<Event> events;
  // Walk both sorted lists: new pairs enter, common ones stay, vanished ones leave.
  size_t i = 0, j = 0;
  while (i < triggerPairs.size() || j < triggers.size()) {
    if (j == triggers.size() || (i < triggerPairs.size() && triggerPairs[i] < triggers[j])) {
      events.push_back({2, triggerPairs[i].ca->collider, triggerPairs[i].cb->collider, {}, {}});
      ++i;
    } else if (i == triggerPairs.size() || triggers[j] < triggerPairs[i]) {
      events.push_back({0, triggers[j].ca->collider, triggers[j].cb->collider, {}, {}});
      ++j;
    } else {
      events.push_back({1, triggers[j].ca->collider, triggers[j].cb->collider, {}, {}});
      ++i;
      ++j;
    }
  }
  for (const Pair& p : contacts) {
    if (std::binary_search(contactPairs.begin(), contactPairs.end(), p)) continue;
    auto h = std::find_if(hits.begin(), hits.end(),
                          [&](const Hit& x) { return x.a == p.a && x.b == p.b; });
    if (h == hits.end()) continue;
    Vec3 va = pointVelocity(*p.ca, h->point);
    Vec3 vb = pointVelocity(*p.cb, h->point);
    const Vec3 point = toVec(h->point), normal = toVec(h->normal);
    events.push_back({3, p.ca->collider, p.cb->collider,
                      contactFor(*p.ca, *p.cb, va - vb, point, normal),
                      contactFor(*p.cb, *p.ca, vb - va, point, -normal)});
  }
  // Leaving first, then entering, then staying: a volume that tracks "something is
  // inside" ends the step knowing it when one collider leaves as another stays.
  auto rank = [](int kind) { return kind == 2 ? 0 : (kind == 0 ? 1 : (kind == 1 ? 2 : 3)); };
  std::stable_sort(events.begin(), events.end(),
                   [&](const Event& x, const Event& y) { return rank(x.kind) < rank(y.kind); });
  std::swap(triggerPairs, triggers);
  std::swap(contactPairs, contacts);

  for (Event& e : events) {
    // A handler may have removed a collider (its leave was reported then).
    if (!e.a || !e.b || !e.a->state() || !e.b->state()) continue;
    if (e.kind < 3) {
      deliverTrigger(e.kind, e.a, e.b);
      continue;
    }
    Contact ca = e.ca, cb = e.cb;
    sendSide(e.a, e.b, [&ca](Component& c, Collider&) { c.onContact(ca); });
    if (!e.a || !e.b || !e.a->state() || !e.b->state()) continue;
    sendSide(e.b, e.a, [&cb](Component& c, Collider&) { c.onContact(cb); });
  }
}

}  // namespace platform
