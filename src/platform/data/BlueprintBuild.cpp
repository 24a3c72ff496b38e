/*
 * Builds live scene objects from a checked blueprint in two passes. The first creates the whole
 * tree with its components and records them by node id; the second writes the field values, so a
 * reference may point to an object that comes later in the file. References were resolved during
 * reading and are consumed in order through a cursor, so values must be walked in the order in
 * which they were collected. In a live scene the roots stay inactive until fields and placement
 * are done.
 */
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/data/BlueprintInternals.h"
#include "platform/data/DataMessages.h"
#include "platform/data/FieldValues.h"
#include "platform/data/JsonText.h"
#include "platform/data/ScenePaths.h"

namespace platform {

using namespace blueprint;

namespace {

// Follows a relative path ("", "..", "../Marker/Spot") from `from` in the live scene.
SceneObject* liveWalk(SceneObject* from, std::string_view path) {
  // An empty path means the starting object itself, which may be null when there is no
  // instantiation parent.
  if (path.empty()) return from;
  for (std::string_view seg : splitPath(path)) {
    if (!from) return nullptr;
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      // Stepping above a root leaves null, which the next segment, or the caller, sees as not
      // found.
      from = from->parent();
      continue;
    }
    SceneObject* next = nullptr;
    // The first match in child order wins. Objects waiting for destruction are passed over, so a
    // replacement of the same name can be found.
    for (SceneObject* c : from->children())
      if (c->name() == seg && !c->destroyPending()) {
        next = c;
        break;
      }
    from = next;
  }
  return from;
}

// Builds the objects of a checked blueprint, then sets their fields.
struct Applier {
  const Blueprint::Impl& bp;
  Scene& scene;
  SceneObject* parent;
  const Assets* assets;
  // Both tables are indexed by ObjNode::id and must be sized before build runs. Each inner
  // component list keeps the order of ObjNode::comps, which RefTarget::comp counts on.
  std::vector<SceneObject*> objects;
  std::vector<std::vector<Component*>> components;
  // The field set being applied, with the cursor into its refs. It is null during the first pass,
  // so problem and takeRef may only be called in the second.
  const FieldSet* set = nullptr;
  size_t nextRef = 0;

  void problem(const std::string& path, const std::string& message) {
    logError(Diagnostic{bp.files[static_cast<size_t>(set->src.file)], path, message}.text());
  }

  SceneObject* build(const ObjNode& n, SceneObject* under, bool root) {
    SceneObject& o = scene.createObject(n.name, under);
    objects[n.id] = &o;
    // In a live scene a new active object creates its components at once; keep the new tree hidden
    // until every field is set.
    o.setActive(root && scene.live() ? false : n.active);
    o.setTag(n.tag);
    o.setLayer(n.layer);
    o.transform().setLocalPosition(n.position);
    o.transform().setLocalRotation(n.rotation);
    o.transform().setLocalScale(n.scale);
    auto& made = components[n.id];
    for (const CompNode& c : n.comps) {
      auto comp = c.type->create();
      // Set before the component is attached, so that the object never holds it in the wrong
      // state.
      comp->setEnabled(c.enabled);
      made.push_back(&o.addComponent(std::move(comp)));
    }
    // Children get their own active flag at once; the inactive root above is what holds them back.
    for (const ObjNode* child : n.children) build(*child, &o, false);
    return &o;
  }

  // Hands out the next reference of the current set, or nullptr when they are used up. Each call
  // moves the cursor, so call it exactly once for each reference in the value.
  const RefTarget* takeRef() {
    return nextRef < set->refs.size() ? &set->refs[nextRef++] : nullptr;
  }

  SceneObject* objectOf(const RefTarget& r, const std::string& path) {
    if (r.kind == RefTarget::Kind::Node) return objects[r.node->id];
    // With no instantiation parent the walk yields null, and the reference is reported as not
    // found.
    SceneObject* o = r.fromParent ? liveWalk(parent, r.path) : scene.find(r.path, true);
    if (!o)
      problem(path, "no object " + inQuotes(r.fromParent ? "../" + r.path : r.path) +
                        " in scene '" + scene.name() + "'");
    return o;
  }

  Component* componentOf(const RefTarget& r, const FieldType* ft, std::string_view op,
                         const std::string& path) {
    // The index must not be -1 here, since that stands for the object itself.
    if (r.kind == RefTarget::Kind::Node) return components[r.node->id][static_cast<size_t>(r.comp)];
    SceneObject* o = objectOf(r, path);
    if (!o) return nullptr;
    int seen = 0;
    for (auto& c : o->components()) {
      const ComponentType* t = bp.registry->typeOf(*c);
      // A named type picks by name and position: for typeIndex 1 the first match compares 0 and
      // raises seen to 1, and the second compares 1 and is taken. Other types do not count, as &&
      // stops before seen++. Without a name, the first component the field accepts is taken, or
      // for a binding the first whose type has the operation.
      bool match = !r.type.empty() ? (t && t->name() == r.type && seen++ == r.typeIndex)
                                   : (ft ? ft->accepts(*c) : (t && t->op(op)));
      if (match) return (ft && !ft->accepts(*c)) ? nullptr : c.get();
    }
    problem(path, "no " + (r.type.empty() ? std::string("matching component") : r.type) + " on " +
                      inQuotes(o->path()));
    return nullptr;
  }

  // What the list callback needs to get back into apply. The callback captures nothing, so this is
  // passed through its context pointer and lives only for that one visit.
  struct Element {
    Applier* self;
    const json* value;
    const FieldType* type;
    std::string* path;
  };

  // Writes one JSON value into the field at dst, calling itself for list elements. The value was
  // checked during reading, so its JSON type is not tested again. The path is extended in place
  // for messages and must be restored before returning.
  void apply(const json& v, const FieldType& t, void* dst, std::string& path) {
    switch (t.kind) {
      case FieldKind::Bool:
      case FieldKind::Int:
      case FieldKind::Float:
      case FieldKind::Double:
      case FieldKind::String:
      case FieldKind::Vec2:
      case FieldKind::Vec3:
      case FieldKind::Quat:
      case FieldKind::Color:
        readPlainValue(v, t.kind, dst);
        break;
      case FieldKind::Enum: {
        int64_t n = 0;
        if (v.is_string())
          bp.registry->enumOf(t.cpp)->find(v.get_ref<const std::string&>(), n);
        else
          n = v.get<int64_t>();
        t.setEnum(dst, n);
        break;
      }
      case FieldKind::List: {
        // Sized before the elements are visited, so each index exists when it is written. A list
        // type without resize keeps the size it has.
        if (t.resize) t.resize(dst, v.size());
        const size_t len = path.size();
        for (size_t i = 0; i < v.size(); ++i) {
          path += pointerStep(i);
          Element e{this, &v[i], t.element.get(), &path};
          t.visit(
              dst, i,
              [](void* element, void* context) {
                auto* el = static_cast<Element*>(context);
                el->self->apply(*el->value, *el->type, element, *el->path);
              },
              &e);
          path.resize(len);
        }
        break;
      }
      case FieldKind::ObjectRef: {
        auto& ref = *static_cast<Ref<SceneObject>*>(dst);
        // Null takes no reference. For [null, "/A"] there is one entry in refs, and taking it for
        // the null would leave "/A" with none.
        const RefTarget* r = v.is_null() ? nullptr : takeRef();
        ref = r ? Ref<SceneObject>(objectOf(*r, path)) : Ref<SceneObject>();
        break;
      }
      case FieldKind::ComponentRef: {
        const RefTarget* r = v.is_null() ? nullptr : takeRef();
        t.setComponent(dst, r ? componentOf(*r, &t, {}, path) : nullptr);
        break;
      }
      case FieldKind::Bindings:
        applyBindings(v, *static_cast<Bindings*>(dst), path);
        break;
      // The prefix is cut off by length alone, which relies on the reader having accepted only
      // prefixed names.
      case FieldKind::Template:
        *static_cast<TemplateRef*>(dst) =
            v.is_null() ? TemplateRef{}
                        : TemplateRef{v.get<std::string>().substr(kTemplatePrefix.size())};
        break;
      case FieldKind::Asset:
        if (v.is_null()) {
          t.clearAsset(dst);
        } else if (!assets) {
          // Without a table the field is cleared and the fault logged, and building goes on.
          t.clearAsset(dst);
          problem(path, "no asset table for " + inQuotes(v.get_ref<const std::string&>()));
        } else if (!t.loadAsset(dst, *assets, v.get_ref<const std::string&>())) {
          problem(path, "unknown " + bp.registry->displayName(t.cpp, t.kind) + " " +
                            inQuotes(v.get_ref<const std::string&>()));
        }
        break;
    }
  }

  void applyBindings(const json& v, Bindings& out, std::string& path) {
    // A later set, such as an override, replaces the whole list instead of adding to it.
    out.clear();
    if (v.is_null()) return;
    for (size_t i = 0; i < v.size(); ++i) {
      const json& b = v[i];
      const std::string p = path + pointerStep(i);
      BoundCall call;
      call.call = b["call"].get<std::string>();
      // The target's reference comes before that of an object argument, so it must be taken first.
      // The operation name is passed along to find a component when the target names no type.
      if (const RefTarget* r = takeRef()) call.target = componentOf(*r, nullptr, call.call, p);
      if (auto arg = b.find("arg"); arg != b.end()) {
        ArgKind kind = ArgKind::None;
        callArgKind(*arg, kind);
        switch (kind) {
          case ArgKind::None:
            break;
          case ArgKind::Bool:
            call.arg = arg->get<bool>();
            break;
          case ArgKind::Int: {
            int n = 0;
            toInt(*arg, n);
            call.arg = n;
            break;
          }
          case ArgKind::Float: {
            float f = 0;
            toFloat(*arg, f);
            call.arg = f;
            break;
          }
          case ArgKind::String: {
            // "@@x" is the text "@x".
            const std::string& s = arg->get_ref<const std::string&>();
            call.arg = s.compare(0, 2, "@@") == 0 ? s.substr(1) : s;
            break;
          }
          case ArgKind::Object: {
            // The second reference of this call, after its target.
            const RefTarget* r = takeRef();
            call.arg = Ref<SceneObject>(r ? objectOf(*r, p + "/arg") : nullptr);
            break;
          }
        }
      }
      out.push_back(std::move(call));
    }
  }
};

}  // namespace

std::vector<SceneObject*> Blueprint::instantiate(Scene& scene, SceneObject* parent,
                                                 const Assets* assets,
                                                 const Placement* placement) const {
  std::vector<SceneObject*> roots;
  // Nothing is created from a blueprint with errors; the caller gets an empty list and the summary
  // is logged.
  if (!ok()) {
    logError(errorSummary());
    return roots;
  }
  Applier a{*impl_, scene, parent, assets, {}, {}, nullptr, 0};
  a.objects.assign(impl_->nodes.size(), nullptr);
  a.components.resize(impl_->nodes.size());
  for (const ObjNode* r : impl_->roots) roots.push_back(a.build(*r, parent, true));
  // Starts only after all roots are built, because a field may refer to any node. Sets run in
  // stored order, so the last value written to a field stays.
  for (const ObjNode& n : impl_->nodes)
    for (size_t i = 0; i < n.comps.size(); ++i)
      for (const FieldSet& s : n.comps[i].sets) {
        a.set = &s;
        // Every set has its own refs, so the cursor starts again at 0.
        a.nextRef = 0;
        // A copy, since apply changes the path while it works and the blueprint can be
        // instantiated again.
        std::string path = s.src.path;
        a.apply(*s.value, *s.field->type, s.field->address(*a.components[n.id][i]), path);
      }
  // Every root gets this same world pose in place of its position and rotation from the file. It
  // comes before activation, so components are created where they belong.
  if (placement)
    for (SceneObject* r : roots)
      r->transform().setPositionAndRotation(placement->position, placement->rotation);
  // The last step, as activating a root creates its components. Both root lists were filled in the
  // same order, so index i is the same object, and a root inactive in the file stays inactive.
  if (scene.live())
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->setActive(impl_->roots[i]->active);
  return roots;
}

}  // namespace platform
