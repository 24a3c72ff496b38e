/*
 * Keeps an object's place in the tree, its active state and its components in step. Reparenting
 * and setActive both end in updateActiveInHierarchy, which carries a changed flag down the subtree
 * and sends the component callbacks. Components enter through attach, which registers them with
 * the scene before creating them.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before parent_ changes, since the world pose is computed through the current parent.
  // Scale is not carried over.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    transform_.setRotation(rot);
    transform_.setPosition(pos);
  } else {
    // Writes the same value back to mark the subtree dirty, as its cached world pose came from the
    // old parent.
    transform_.setLocalPosition(transform_.localPosition());
  }
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

std::string SceneObject::path() const {
  std::string p;
  for (const SceneObject* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
  return p;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::updateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Scene& s = *scene_;
  ++s.playChanges_;
  if (now) {
    // Showing: create what was never created, then enable; children after the parent.
    if (s.live()) {
      for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyPending_) continue;
        if (!c.created_)
          s.createComponent(c);
        else if (c.enabled_ && !c.enableSent_) {
          c.enableSent_ = true;
          c.onEnable();
        }
      }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy(true);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      c.stopAllRoutines();
      // Only a component marked as enabled gets onDisable; clearing the mark first stops a nested
      // hide from sending it twice.
      if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
      }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy(false);
  }
}

void SceneObject::noteLacking() {
  // A bit survives the AND only if every component lacks that step: 0b0110 and 0b0011 leave
  // 0b0010.
  uint8_t all = 0xff;
  for (auto& c : components_) all &= c->lacking_;
  lacking_ = components_.empty() ? 0 : all;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  // The newcomer has not shown what it lacks, so mayHave must answer true for every step again.
  lacking_ = 0;
  scene_->registerComponent(c);
  if (scene_->live() && activeInHierarchy_) scene_->createComponent(c);
  return c;
}

}  // namespace platform
