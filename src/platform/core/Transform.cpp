/*
 * Stores a local pose and derives the world pose from it on demand. Writes change local values and
 * call markDirty, which flags the whole subtree; world reads go through updateWorld, which brings
 * the parents up to date first. Setters taking world values convert them through the parent before
 * storing. Parent and child links live in the owning SceneObject.
 */
#include "platform/core/Transform.h"

#include <atomic>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Shared by all transforms, so no two writes get the same number; relaxed order is enough because
// only uniqueness matters.
std::atomic<uint64_t> gVersion{1};
}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
  return static_cast<int>(owner_.children().size());
}

Transform* Transform::child(int index) const {
  const auto& c = owner_.children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[index]->transform();
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skips empty parts, so "/A//B" finds the same child as "A/B".
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (SceneObject* c : current->owner_.children())
      if (c->name() == part && !c->destroyPending()) {
        next = &c->transform();
        // The first name match is final: a later sibling of the same name is not tried if the rest
        // of the path fails.
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  owner_.setParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

void Transform::markDirty() {
  dirty_ = true;
  version_ = gVersion.fetch_add(1, std::memory_order_relaxed);
  // Descends even when already dirty, so each descendant's version moves too.
  for (SceneObject* c : owner_.children()) c->transform().markDirty();
}

void Transform::updateWorld() const {
  if (!dirty_) return;
  if (Transform* p = parent()) {
    // This call refreshes the parent, so its worldRotation_ and worldScale_ can be read directly
    // below.
    const Mat4& pm = p->localToWorld();
    worldPosition_ = pm.multiplyPoint(localPosition_);
    worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
    worldScale_ = Vec3::scale(p->worldScale_, localScale_);
    world_ = pm * Mat4::trs(localPosition_, localRotation_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    world_ = Mat4::trs(localPosition_, localRotation_, localScale_);
  }
  dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(Quat r) {
  localRotation_ = r.normalized();
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

Vec3 Transform::position() const {
  updateWorld();
  return worldPosition_;
}
Quat Transform::rotation() const {
  updateWorld();
  return worldRotation_;
}
Vec3 Transform::lossyScale() const {
  updateWorld();
  return worldScale_;
}
const Mat4& Transform::localToWorld() const {
  updateWorld();
  return world_;
}

void Transform::setPosition(Vec3 p) {
  if (Transform* par = parent())
    localPosition_ = par->worldToLocal().multiplyPoint(p);
  else
    localPosition_ = p;
  markDirty();
}

void Transform::setRotation(Quat r) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  if (Transform* par = parent())
    localRotation_ = (par->rotation().inverse() * r).normalized();
  else
    localRotation_ = r.normalized();
  markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, Quat r) {
  setRotation(r);
  setPosition(p);
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  return worldToLocal().multiplyPoint(p);
}
Vec3 Transform::inverseTransformVector(Vec3 v) const {
  return worldToLocal().multiplyVector(v);
}

void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 e, Space space) {
  Quat q = Quat::euler(e);
  // Self turns about the object's own axes by multiplying on the right; otherwise the turn goes on
  // the left of the world rotation.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::angleAxis(degrees, axis);
  // At (1,0,0), turning 180 degrees around y about the origin gives (-1,0,0).
  Vec3 pos = point + q * (position() - point);
  setRotation(q * rotation());
  setPosition(pos);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // Closer than 1e-6 there is no usable direction, so the rotation stays as it was.
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

// Equal readings mean neither this transform nor an ancestor was written in between.
uint64_t Transform::version() const {
  return version_;
}

}  // namespace platform
