/*
 * Holds the component types known by name and by C++ class, with their fields, operations and
 * enums, and runs operations on live components. addType fills both indexes, and find and typeOf
 * read them. invoke goes from a component to its type, to the named operation, and through
 * convertArg to the call. install connects invoke to an engine.
 */
#include "platform/data/Registry.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"

namespace platform {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "scene object";
  }
  return "?";
}

// The case numbers are the positions of the alternatives in OpArg, so reordering that variant
// means changing them here. Any other index counts as None.
ArgKind argKindOf(const OpArg& arg) {
  switch (arg.index()) {
    case 1:
      return ArgKind::Bool;
    case 2:
      return ArgKind::Int;
    case 3:
      return ArgKind::Float;
    case 4:
      return ArgKind::String;
    case 5:
      return ArgKind::Object;
    default:
      return ArgKind::None;
  }
}

bool convertArg(const OpArg& arg, ArgKind want, OpArg& out) {
  const ArgKind have = argKindOf(arg);
  if (have == want) {
    out = arg;
    return true;
  }
  // Int and Float are the only kinds converted into each other; any other mismatch is refused and
  // leaves `out` alone.
  if (want == ArgKind::Float && have == ArgKind::Int) {
    out = static_cast<float>(std::get<int>(arg));
    return true;
  }
  if (want == ArgKind::Int && have == ArgKind::Float) {
    const float f = std::get<float>(arg);
    // Out of range or NaN cannot become an int without undefined behaviour.
    if (!(std::fabs(f) < 2147483520.0f)) return false;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    out = static_cast<int>(std::lround(f));
    return true;
  }
  return false;
}

const FieldInfo* ComponentType::field(std::string_view name) const {
  for (const FieldInfo& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const OpInfo* ComponentType::op(std::string_view name) const {
  for (const OpInfo& o : ops_)
    if (o.name == name) return &o;
  return nullptr;
}

const Component& ComponentType::prototype() const {
  // Built on first use, and once even when several threads ask together. All callers share the one
  // instance, hence the const reference.
  std::call_once(prototypeOnce_, [this] { prototype_ = factory_(); });
  return *prototype_;
}

// A repeated name replaces the old entry in its place, keeping the field order. Adding may move
// the vector's storage, so pointers from field() must not be held across this call.
void ComponentType::setField(FieldInfo f) {
  for (FieldInfo& existing : fields_)
    if (existing.name == f.name) {
      existing = std::move(f);
      return;
    }
  fields_.push_back(std::move(f));
}

void ComponentType::setOp(OpInfo o) {
  for (OpInfo& existing : ops_)
    if (existing.name == o.name) {
      existing = std::move(o);
      return;
    }
  ops_.push_back(std::move(o));
}

// Leaves `out` untouched when the name is unknown. If two names share a value, both are found.
bool EnumInfo::find(std::string_view name, int64_t& out) const {
  for (auto& [n, v] : values)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

bool EnumInfo::contains(int64_t value) const {
  for (auto& entry : values)
    if (entry.second == value) return true;
  return false;
}

std::string EnumInfo::names() const {
  std::string out;
  for (auto& entry : values) {
    if (!out.empty()) out += ", ";
    out += entry.first;
  }
  return out;
}

Registry::Registry() = default;
Registry::~Registry() = default;

ComponentType& Registry::addType(std::string name, std::type_index cpp,
                                 std::function<std::unique_ptr<Component>()> factory) {
  if (auto it = byName_.find(name); it != byName_.end()) {
    // Registering the same class again under its name returns the existing type and drops the new
    // factory.
    if (it->second->cppType() == cpp) return *it->second;
    logError("Registry: type name '" + name + "' registered twice for different classes");
    // The name passes to the new class, but the old type stays in types_, so pointers to it and
    // its lookup by class still work.
    byName_.erase(it);
  }
  types_.push_back(
      std::unique_ptr<ComponentType>(new ComponentType(name, cpp, std::move(factory))));
  // Each type has its own heap allocation, so this reference stays valid as types_ grows.
  ComponentType& t = *types_.back();
  byName_[std::move(name)] = &t;
  // If one class is registered under two names, lookup by class gives the later one.
  byCpp_[cpp] = &t;
  return t;
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::typeOf(std::type_index cpp) const {
  auto it = byCpp_.find(cpp);
  return it == byCpp_.end() ? nullptr : it->second;
}

const ComponentType* Registry::typeOf(const Component& component) const {
  // typeid gives the object's dynamic class and the match is exact, so an unregistered subclass is
  // not found as its registered base.
  return typeOf(std::type_index(typeid(component)));
}

std::string Registry::typeName(const Component& component) const {
  const ComponentType* t = typeOf(component);
  return t ? t->name() : "unregistered component";
}

std::string Registry::displayName(std::type_index cpp, FieldKind kind) const {
  // Prefers the registered type name, then a name recorded for the C++ type, and last a general
  // word for the kind.
  if (const ComponentType* t = typeOf(cpp)) return t->name();
  if (auto it = cppNames_.find(cpp); it != cppNames_.end()) return it->second;
  switch (kind) {
    case FieldKind::Asset:
      return "asset";
    case FieldKind::Enum:
      return "enum";
    default:
      return "component";
  }
}

const EnumInfo* Registry::enumOf(std::type_index cpp) const {
  auto it = enums_.find(cpp);
  return it == enums_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
  const ComponentType* t = find(name);
  return t ? t->create() : nullptr;
}

bool Registry::invoke(Component& component, std::string_view operation, const OpArg& arg) const {
  const ComponentType* type = typeOf(component);
  if (!type) return false;
  const OpInfo* op = type->op(operation);
  if (!op) return false;
  // An operation without an argument ignores whatever was passed, so it cannot fail on a mismatch.
  if (op->arg == ArgKind::None) {
    op->call(component, OpArg{});
    return true;
  }
  OpArg converted;
  // Converting first means the operation gets exactly the kind it declares; on a mismatch it is
  // not called at all.
  if (!convertArg(arg, op->arg, converted)) {
    logError("Operation '" + std::string(operation) + "' of " + type->name() + " takes " +
             argKindName(op->arg) + ", was given " + argKindName(argKindOf(arg)));
    return false;
  }
  op->call(component, converted);
  return true;
}

void Registry::install(Engine& engine) {
  // The lambda holds a bare `this`, so the registry must outlive the engine's use of the invoker.
  engine.setOperationInvoker(
      [this](Component& c, std::string_view op, const OpArg& arg) { return invoke(c, op, arg); });
  // An engine that already owns this registry as its service keeps owning it.
  if (engine.find<Registry>() != this) engine.provideRef(*this);
  // An engine without Assets leaves any earlier pointer in place.
  if (const Assets* a = engine.find<Assets>()) assets_ = a;
}

}  // namespace platform
