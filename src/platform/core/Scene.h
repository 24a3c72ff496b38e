// A scene: the objects it owns (in creation order), its per-scene services (the physics
// world, ...), and the per-frame steps the Engine runs over its components.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

class Engine;
class Time;

/// Per-scene state owned by the scene and created on first use (for example the physics
/// world). Destroyed after all the scene's objects.
class SceneService {
 public:
  virtual ~SceneService() = default;
  /// One fixed step of `dt` seconds, after the components' onPhysicsStep.
  virtual void physicsStep(float /*dt*/) {}
  /// After the frame's physics steps; `alpha` is how far game time is into the next step.
  virtual void afterPhysics(float /*alpha*/) {}
  /// An object is about to be destroyed (it and its components still exist).
  virtual void objectDestroyed(SceneObject& /*object*/) {}
};

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const Time& time() const;
  const std::string& name() const { return name_; }
  /// Index in the build list, -1 for a scene outside it.
  int buildIndex() const { return buildIndex_; }
  /// True once the scene has been activated (its objects received onCreate).
  bool live() const { return live_; }

  /// Creates an object, a root or a child of `parent`.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  /// Marks an object (and its children) or a component for destruction at the end of the
  /// frame. Until then it still works; afterwards every Ref to it reads null.
  void destroy(SceneObject& object);
  void destroy(Component& component);

  /// The first object with this name (or "/A/B" path from a root); by default active only.
  SceneObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
  /// The first active object with this tag.
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  std::vector<SceneObject*> roots() const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  /// The first component of type T in creation order, on an active object (or any object).
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (Component* c : componentsOf<T>())
      if (usable(c, includeInactive)) return cast<T>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : componentsOf<T>())
      if (usable(c, includeInactive)) out.push_back(cast<T>(c));
    return out;
  }
  /// Every component that is a T (a subclass counts), in creation order, whatever its
  /// state: the scene keeps one such list per type asked for, made on the first ask and
  /// kept as components come and go, so a per-frame lookup walks the Ts alone. Entries may
  /// be destroyed-pending until the end of the frame; check before use.
  template <class T>
  const std::vector<Component*>& componentsOf() const {
    return typeList(std::type_index(typeid(T)), &isA<T>).members;
  }
  /// Every component, in creation order; destroyed ones may read as nullptr until the end
  /// of the frame.
  const std::vector<Component*>& components() const { return components_; }

  /// The scene's service of type S, created on first use as S(Scene&).
  template <class S>
  S& service() {
    if (S* s = findService<S>()) return *s;
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    services_.emplace_back(std::type_index(typeid(S)), std::move(owned));
    return ref;
  }
  template <class S>
  S* findService() const {
    for (auto& [type, s] : services_)
      if (type == std::type_index(typeid(S))) return static_cast<S*>(s.get());
    return nullptr;
  }

  /// Counts every switch of a component's enabled flag, of an object's activeness in the
  /// hierarchy, and every destruction asked for: equal readings mean no component has
  /// come into or gone out of play in between.
  uint64_t playChanges() const { return playChanges_; }

  /// Keeps a root object (and its children) alive across scene loads.
  void keepAcrossLoads(SceneObject& object);

  // --- engine internals ----------------------------------------------------------------
  void activate();
  void runStarts();
  void runPhysicsStep(float dt);
  void runAfterPhysics(float alpha);
  void runFrame();
  void runRoutines();
  void runLateFrame();
  void runEndOfFrame();
  void flushDestroyed();
  void dispatchAppPause(bool paused);
  /// Calls f(Component&) for every active and enabled component in creation order.
  template <class F>
  void forEachActive(F&& f) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->enabled_ && c->created_ && !c->destroyPending_ && c->object_->activeInHierarchy_)
        f(*c);
    }
  }
  /// Calls f(Component&), which runs `step` on it, for every active and enabled component
  /// that may have that step, in creation order. Components added meanwhile wait for the
  /// next walk; one found to lack the step leaves the walk's list.
  template <class F>
  void forEachInStep(ComponentStep step, F&& f) {
    std::vector<Component*>& list = stepLists_[static_cast<int>(step)];
    const size_t n = list.size();
    bool lacking = false;
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c->enabled_ && c->created_ && !c->destroyPending_ && c->object_->activeInHierarchy_) {
        f(*c);
        if (!c->hasStep(step)) lacking = true;
      }
    }
    if (lacking) std::erase_if(list, [step](const Component* c) { return !c->hasStep(step); });
  }
  /// Moves the objects kept across loads out of this scene (roots with their children).
  std::vector<std::unique_ptr<SceneObject>> takeSurvivors();
  void adoptSurvivors(std::vector<std::unique_ptr<SceneObject>> objects);
  /// Destroys every object now, running onDisable and onDestroy.
  void unloadAll();

 private:
  friend class SceneObject;
  friend class Component;
  struct TypeList {
    std::type_index type;
    bool (*matches)(const Component*);
    std::vector<Component*> members;
  };
  /// The type lists a concrete component type belongs to; `checked` of the scene's lists
  /// have been tested against it so far (lists made later are tested on its next add).
  struct Membership {
    size_t checked = 0;
    std::vector<TypeList*> lists;
  };
  template <class T>
  static bool isA(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
  }
  template <class T>
  static T* cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
  static bool usable(const Component* c, bool includeInactive) {
    return c && !c->destroyPending_ && (includeInactive || c->object_->activeInHierarchy());
  }
  const TypeList& typeList(std::type_index type, bool (*matches)(const Component*)) const;
  void addToTypeLists(Component& c);
  /// Drops destroyed (nullptr or destroy-pending) entries from every type list.
  void pruneTypeLists(bool (*gone)(const Component*));
  void registerComponent(Component& c);
  /// Drops components leaving the scene (`gone`) from the step, start and routine lists.
  void pruneStepLists(bool (*gone)(const Component*));
  /// Adds a component that now has routines or delayed calls to `scheduled_`.
  void schedule(Component& c);
  void runScheduled(bool endOfFrame);
  void createComponent(Component& c);
  void markDestroyed(SceneObject& object);
  void destroyNow(SceneObject& object);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  uint64_t nextOrder_ = 1;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  /// Per ComponentStep before BeforeDraw: the components that may have it, in creation
  /// order.
  std::array<std::vector<Component*>, 4> stepLists_;
  /// Components that have not had onStart yet, in creation order.
  std::vector<Component*> unstarted_;
  /// Components with routines or delayed calls, in creation order.
  std::vector<Component*> scheduled_;
  /// Set when `scheduled_` grew during a walk of it.
  bool scheduledGrew_ = false;
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;
  mutable std::unordered_map<std::type_index, Membership> memberships_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneService>>> services_;
  std::vector<Ref<SceneObject>> survivors_;
  bool destroyQueued_ = false;
  uint64_t playChanges_ = 0;
};

}  // namespace platform
