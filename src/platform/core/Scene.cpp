/*
 * Owns the scene's objects and drives their components from creation to destruction.
 * registerComponent numbers a component and files it in the type, step, unstarted and scheduled
 * lists that the run methods walk. createComponent sends onCreate and perhaps onEnable, runStarts
 * sends onStart, and the frame and physics steps pass over components that have not started.
 * destroy() only marks; flushDestroyed later sends the closing callbacks, clears the lists and
 * frees the objects. takeSurvivors and adoptSurvivors move whole object trees from one scene to
 * the next.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Unloading comes first because flushDestroyed still reports each doomed object to the services.
  unloadAll();
  services_.clear();
}

const Time& Scene::time() const {
  return engine_.time();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  ref.order_ = nextOrder_++;
  objects_.push_back(std::move(obj));
  if (parent) ref.setParent(parent, false);
  return ref;
}

// Marks the whole subtree without calling or freeing anything, so pointers to it stay usable until
// flushDestroyed.
void Scene::markDestroyed(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (SceneObject* child : object.children_) markDestroyed(*child);
}

void Scene::destroy(SceneObject& object) {
  markDestroyed(object);
  destroyQueued_ = true;
  ++playChanges_;
}

void Scene::destroy(Component& component) {
  component.destroyPending_ = true;
  destroyQueued_ = true;
  ++playChanges_;
}

// "/Car/Wheel/Hub" looks for a parentless "Car" and hands "Wheel/Hub" to its Transform. Only the
// object finally returned has to be active; the first one on the path may be inactive. If the rest
// of the path fails under one "Car", the search goes on with the next object of that name.
SceneObject* Scene::find(std::string_view nameOrPath, bool includeInactive) const {
  auto usable = [&](const SceneObject* o) {
    return !o->destroyPending_ && (includeInactive || o->activeInHierarchy_);
  };
  bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->name_ != first || (rooted && o->parent_) || o->destroyPending_) continue;
    if (rest.empty()) {
      if (usable(o.get())) return o.get();
      continue;
    }
    if (Transform* t = o->transform().find(rest); t && usable(&t->object())) return &t->object();
  }
  return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy_) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy_) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->destroyPending_) out.push_back(o.get());
  return out;
}

void Scene::keepAcrossLoads(SceneObject& object) {
  // The root is recorded, not the object itself, because takeSurvivors moves complete trees
  // downwards from their roots.
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  for (auto& r : survivors_)
    if (r.get() == root) return;
  survivors_.emplace_back(root);
}

const Scene::TypeList& Scene::typeList(std::type_index type,
                                       bool (*matches)(const Component*)) const {
  for (const auto& list : typeLists_)
    if (list->type == type) return *list;
  // Lists are held by pointer, so the references returned here and the pointers kept in each
  // Membership stay valid when typeLists_ grows.
  typeLists_.push_back(std::make_unique<TypeList>(TypeList{type, matches, {}}));
  TypeList& list = *typeLists_.back();
  // Each concrete type present is tested once; a type with no instance now is tested when
  // one of its kind is next added.
  for (Component* c : components_) {
    if (!c) continue;
    Membership& m = memberships_[std::type_index(typeid(*c))];
    for (; m.checked < typeLists_.size(); ++m.checked)
      if (typeLists_[m.checked]->matches(c)) m.lists.push_back(typeLists_[m.checked].get());
    // Lists are tested in index order and this one is the newest, so if the type matches it, it is
    // the last entry of m.lists. Looking at back() is enough, also for later components of a type
    // already tested.
    if (!m.lists.empty() && m.lists.back() == &list) list.members.push_back(c);
  }
  return list;
}

void Scene::addToTypeLists(Component& c) {
  // Which lists a component joins depends on its concrete type alone: test each type once
  // per list, not each component.
  Membership& m = memberships_[std::type_index(typeid(c))];
  for (; m.checked < typeLists_.size(); ++m.checked)
    if (typeLists_[m.checked]->matches(&c)) m.lists.push_back(typeLists_[m.checked].get());
  for (TypeList* list : m.lists) list->members.push_back(&c);
}

void Scene::pruneTypeLists(bool (*gone)(const Component*)) {
  for (auto& list : typeLists_) std::erase_if(list->members, gone);
}

// Also called by adoptSurvivors, so the component may already have started or may carry routines
// from its former scene.
void Scene::registerComponent(Component& c) {
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  addToTypeLists(c);
  for (int s = 0; s < static_cast<int>(stepLists_.size()); ++s)
    if (c.hasStep(static_cast<ComponentStep>(s))) stepLists_[s].push_back(&c);
  if (!c.started_) unstarted_.push_back(&c);
  // takeSurvivors empties the old scene's list without resetting this flag, so an adopted
  // component can arrive with it still set.
  c.scheduled_ = false;
  if (!c.routines_.empty() || !c.calls_.empty()) schedule(c);
}

void Scene::pruneStepLists(bool (*gone)(const Component*)) {
  for (auto& list : stepLists_) std::erase_if(list, gone);
  std::erase_if(unstarted_, gone);
  std::erase_if(scheduled_, [gone](Component* c) {
    if (!gone(c)) return false;
    // The flag has to follow the list, or it would claim a place that the component no longer has.
    c->scheduled_ = false;
    return true;
  });
}

// Keeps scheduled_ sorted by order_: with 3, 7 and 12 listed, 9 goes in before 12. There is no
// check for duplicates, so the caller must know that c is not listed yet.
void Scene::schedule(Component& c) {
  c.scheduled_ = true;
  auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), c.order_,
                             [](uint64_t order, const Component* x) { return order < x->order_; });
  scheduled_.insert(at, &c);
  scheduledGrew_ = true;
}

void Scene::runScheduled(bool endOfFrame) {
  // As the walk over every component was: in creation order, those made during the walk
  // left for the next one, and a component that gains routines while it runs is visited
  // when the walk reaches it.
  const uint64_t limit = nextOrder_;
  for (size_t i = 0; i < scheduled_.size(); ++i) {
    Component* c = scheduled_[i];
    if (c->order_ >= limit) break;
    // Delayed calls alone do not earn a visit at the end of the frame; only routines do.
    if (c->routines_.empty() && (endOfFrame || c->calls_.empty())) continue;
    scheduledGrew_ = false;
    c->runRoutines(endOfFrame);
    // An insertion may have shifted c. If c has order 9 at index 2 and order 5 is inserted before
    // it, c moves to index 3, and ++i would run it a second time. Finding c again by its order
    // continues the walk just after it; the newcomer with order 5 waits for the next walk.
    if (scheduledGrew_)
      i = static_cast<size_t>(
          std::lower_bound(scheduled_.begin(), scheduled_.end(), c->order_,
                           [](const Component* x, uint64_t order) { return x->order_ < order; }) -
          scheduled_.begin());
  }
  // Idle components are dropped only after the walk, so that no index shifts down during it.
  std::erase_if(scheduled_, [](Component* c) {
    if (!c->routines_.empty() || !c->calls_.empty()) return false;
    c->scheduled_ = false;
    return true;
  });
}

void Scene::createComponent(Component& c) {
  // Set before the callback, so that an activate() reached from onCreate does not create the
  // component again.
  c.created_ = true;
  c.onCreate();
  // The conditions are read after onCreate, which may itself have disabled or destroyed the
  // component.
  if (c.enabled_ && !c.enableSent_ && !c.destroyPending_ && c.object_->activeInHierarchy_) {
    c.enableSent_ = true;
    c.onEnable();
  }
}

void Scene::activate() {
  live_ = true;
  // Walks by index because an onCreate may add components and make the vector reallocate.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && !c->created_ && !c->destroyPending_ && c->object_->activeInHierarchy_)
      createComponent(*c);
  }
}

void Scene::runStarts() {
  // Components added by an onStart start in this same pass, as they come after it.
  bool anyStarted = false;
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    // A component that is not ready, for instance disabled or on an inactive object, stays in
    // unstarted_ and is tried again in the next pass.
    if (!c->started_ && c->created_ && c->enabled_ && !c->destroyPending_ &&
        c->object_->activeInHierarchy_) {
      c->started_ = true;
      anyStarted = true;
      c->onStart();
    }
  }
  if (anyStarted) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Scene::runPhysicsStep(float dt) {
  forEachInStep(ComponentStep::PhysicsStep, [](Component& c) {
    if (c.started_) c.onPhysicsStep();
  });
  // Services step after the components, so they see whatever onPhysicsStep has changed.
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->physicsStep(dt);
}

void Scene::runAfterPhysics(float alpha) {
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->afterPhysics(alpha);
}

void Scene::runFrame() {
  forEachInStep(ComponentStep::Frame, [](Component& c) {
    if (c.started_) c.onFrame();
  });
}

void Scene::runRoutines() {
  runScheduled(false);
}

void Scene::runLateFrame() {
  forEachInStep(ComponentStep::LateFrame, [](Component& c) {
    if (c.started_) c.onLateFrame();
  });
}

void Scene::runEndOfFrame() {
  runScheduled(true);
}

void Scene::dispatchAppPause(bool paused) {
  forEachActive([paused](Component& c) { c.onAppPause(paused); });
}

void Scene::flushDestroyed() {
  // onDestroy may destroy more; repeat until quiet (bounded, in case of a loop).
  for (int round = 0; destroyQueued_ && round < 16; ++round) {
    // Cleared before any callback runs, so that a destroy() made by one of them asks for another
    // round.
    destroyQueued_ = false;
    // Single components first.
    for (auto& o : objects_) {
      if (o->destroyPending_) continue;
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (!c.destroyPending_) continue;
        // onDisable is sent only to a component that was sent onEnable, and clearing the flag
        // first keeps it from being sent twice.
        if (c.enableSent_) {
          c.enableSent_ = false;
          c.onDisable();
        }
        if (c.created_) c.onDestroy();
      }
    }
    std::vector<SceneObject*> doomed;
    for (auto& o : objects_)
      if (o->destroyPending_) doomed.push_back(o.get());
    // Every object in doomed is disabled before the first of them gets onDestroy, and none is
    // freed until all have had it, so these callbacks can still reach one another's objects.
    for (SceneObject* o : doomed) {
      for (auto& c : o->components_) {
        c->stopAllRoutines();
        if (c->enableSent_) {
          c->enableSent_ = false;
          c->onDisable();
        }
      }
    }
    for (SceneObject* o : doomed) {
      for (auto& c : o->components_)
        if (c->created_) c->onDestroy();
      for (auto& [type, s] : services_) s->objectDestroyed(*o);
    }
    // Now forget them: component list, parents' child lists, then the objects.
    for (Component*& c : components_)
      if (c && c->destroyPending_) c = nullptr;
    std::erase(components_, nullptr);
    // The predicates read the flag through the component pointers, so the lists must be pruned
    // before the components are freed below.
    pruneTypeLists([](const Component* c) { return c->destroyPending_; });
    pruneStepLists([](const Component* c) { return c->destroyPending_; });
    for (auto& o : objects_) {
      if (o->destroyPending_) continue;
      std::erase_if(o->components_, [](const auto& c) { return c->destroyPending_; });
      std::erase_if(o->children_, [](SceneObject* c) { return c->destroyPending_; });
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyPending_; });
  }
}

// Kept objects are destroyed too if they are still here, so takeSurvivors has to be called before
// this.
void Scene::unloadAll() {
  for (auto& o : objects_) markDestroyed(*o);
  destroyQueued_ = true;
  flushDestroyed();
  survivors_.clear();
}

std::vector<std::unique_ptr<SceneObject>> Scene::takeSurvivors() {
  std::vector<SceneObject*> keep;
  for (auto& r : survivors_) {
    SceneObject* root = r.get();
    // The Ref reads null if the root has been destroyed since it was recorded.
    if (!root || root->destroyPending_) continue;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      keep.push_back(o);
      for (SceneObject* c : o->children_) stack.push_back(c);
    }
  }
  std::vector<std::unique_ptr<SceneObject>> out;
  // Walks objects_ instead of keep, so the survivors leave in their existing order and
  // adoptSurvivors numbers them in that same sequence.
  for (auto& o : objects_)
    if (std::find(keep.begin(), keep.end(), o.get()) != keep.end()) out.push_back(std::move(o));
  std::erase(objects_, nullptr);
  for (Component*& c : components_)
    if (c && std::find(keep.begin(), keep.end(), c->object_) != keep.end()) c = nullptr;
  std::erase(components_, nullptr);
  // The survivors' components leave with them; the new scene lists them again.
  auto leaving = [&](const Component* c) {
    return std::find(keep.begin(), keep.end(), c->object_) != keep.end();
  };
  for (auto& list : typeLists_) std::erase_if(list->members, leaving);
  for (auto& list : stepLists_) std::erase_if(list, leaving);
  std::erase_if(unstarted_, leaving);
  std::erase_if(scheduled_, leaving);
  survivors_.clear();
  return out;
}

void Scene::adoptSurvivors(std::vector<std::unique_ptr<SceneObject>> objects) {
  for (auto& o : objects) {
    o->scene_ = this;
    // Survivors take new numbers from this scene's counter, which places them after everything
    // already created here.
    o->order_ = nextOrder_++;
    for (auto& c : o->components_) {
      registerComponent(*c);
      c->cancelAllCalls();  // delayed calls do not outlive the scene they were made in
    }
    // Recording the roots again lets them survive the next load as well.
    if (!o->parent_) survivors_.emplace_back(o.get());
    objects_.push_back(std::move(o));
  }
}

}  // namespace platform
