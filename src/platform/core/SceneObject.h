// A scene object: a name, a tag, a layer, a parent and children, a Transform, an active
// flag and components. Owned by its Scene; destroyed at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

class SceneObject : public Trackable {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Reparents (nullptr makes it a root); see Transform::setParent.
  void setParent(SceneObject* parent, bool worldPositionStays = true);
  /// "/"-separated path of names from the root, e.g. "/Canvas/FailedPanel".
  std::string path() const;

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object and its children. The first activation runs onCreate.
  void setActive(bool active);

  /// Marked for destruction at the end of this frame.
  bool destroyPending() const { return destroyPending_; }

  /// Adds a component. On a live, active object it is created (and enabled) at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  /// Adds an already constructed component (used by the scene loader).
  Component& addComponent(std::unique_ptr<Component> component) {
    return attach(std::move(component));
  }

  /// The first component of type T on this object, or nullptr.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  /// This object first, then its descendants depth-first; inactive ones only if asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* child : children_)
      if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then its parents upwards.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// False once every component here has shown it lacks `step` (see ComponentStep).
  bool mayHave(ComponentStep step) const { return !(lacking_ & Component::bit(step)); }

 private:
  friend class Scene;
  friend class Component;
  Component& attach(std::unique_ptr<Component> component);
  void updateActiveInHierarchy(bool parentActive);
  /// A component found it lacks a step: the steps all components lack, again.
  void noteLacking();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (SceneObject* child : children_) child->collectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  /// ComponentStep bits that every component here lacks.
  uint8_t lacking_ = 0;
  uint64_t order_ = 0;
};

}  // namespace platform
