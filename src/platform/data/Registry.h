// The component registry: every component type that scene data may name, with its fields
// (by the names the scene files use) and the operations buttons, delayed calls and named
// routines may call. Filled at start-up by each subsystem's registerComponents(Registry&),
// then only read, so scene files can be read on worker threads.
//
// A subsystem registers its types in one function, called from
// carpark::registerAllComponents (src/game/RegisterComponents.cpp):
//
//   void registerComponents(platform::Registry& reg) {
//     reg.addEnum<InputType>({{"Keyboard", InputType::Keyboard}, {"Mobile", InputType::Mobile}});
//     reg.add<ParkingManager>("ParkingManager")
//         .field("minutes", &ParkingManager::minutes)        // int
//         .field("FailedMenu", &ParkingManager::FailedMenu)  // Ref<SceneObject>
//         .field("ParkRenderer", &ParkingManager::ParkRenderer)  // Ref<MeshRenderer>
//         .op("Success", &ParkingManager::Success)           // void()
//         .op("SelectLevel", &ParkingManager::SelectLevel);  // void(int)
//   }
//
// and a scene file (assets/scenes/NAME.json; templates in assets/templates/PATH.json are
// one object of the same shape) names them:
//
//   { "objects": [
//     { "name": "Manager", "tag": "Manager", "position": [0, 0, 0], "rotation": [0, 90, 0],
//       "components": [ { "type": "ParkingManager", "minutes": 2,
//                         "FailedMenu": "@/Canvas/FailedPanel",
//                         "ParkRenderer": "@/Level0/Bay#MeshRenderer" } ] },
//     { "template": "levels/Level0", "name": "Level0", "active": false,
//       "overrides": { "Bay#ParkingZone": { "tNum": 2 }, "Cones": { "active": false } } },
//     { "name": "Canvas", "children": [
//       { "name": "FailedPanel", "active": false },
//       { "name": "Retry", "components": [ { "type": "Button", "onClick": [
//           { "target": "@/Manager#ParkingManager", "call": "SelectLevel", "arg": 3 } ] } ] } ] }
//   ] }
//
// "@/A/B" is an object by its path from a root, "@B" or "@../B" one relative to the object
// holding the field, "#Type" (or "#Type[1]") a component on it; "template:PATH" a template;
// asset fields take the asset's name; a string argument starting with '@' is written "@@".
// A "//" key anywhere is a comment. Templates are cloned at run time with
// instantiateTemplate (platform/data/Instantiate.h).
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"
#include "platform/data/FieldType.h"

namespace platform {

class Assets;
class Engine;
class SceneObject;

/// What an operation takes: nothing, or one bool, int, float, string or scene object.
enum class ArgKind { None, Bool, Int, Float, String, Object };
/// "no argument", "bool", "int", "float", "string", "scene object".
const char* argKindName(ArgKind kind);
/// The kind of a value held in an OpArg (None for an empty one).
ArgKind argKindOf(const OpArg& arg);
/// Converts `arg` for an operation taking `want`: same kind, or int <-> float (a float is
/// rounded to the nearest int). False when it does not fit; an empty arg never fits a
/// kind other than None.
bool convertArg(const OpArg& arg, ArgKind want, OpArg& out);

struct FieldInfo {
  std::string name;
  std::shared_ptr<const FieldType> type;
  /// The field's storage inside a component of the owning type.
  std::function<void*(Component&)> address;
  /// Assigns a whole value of the field's C++ type (used to clone objects).
  void (*copy)(void* dst, const void* src) = nullptr;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  /// Calls the operation; `arg` already holds the kind `arg` names (or anything for None).
  std::function<void(Component&, const OpArg&)> call;
};

/// A registered component type. Lives as long as its Registry.
class ComponentType {
 public:
  const std::string& name() const { return name_; }
  std::type_index cppType() const { return cpp_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  /// nullptr when the type has no field of that name.
  const FieldInfo* field(std::string_view name) const;
  const std::vector<OpInfo>& ops() const { return ops_; }
  const OpInfo* op(std::string_view name) const;
  /// A new component with the type's construction defaults.
  std::unique_ptr<Component> create() const { return factory_(); }
  /// One default-constructed instance, made on first use (safe from any thread), that
  /// answers "is this type a C" for references checked before any object exists.
  const Component& prototype() const;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class Registry;
  ComponentType(std::string name, std::type_index cpp,
                std::function<std::unique_ptr<Component>()> factory)
      : name_(std::move(name)), cpp_(cpp), factory_(std::move(factory)) {}
  void setField(FieldInfo f);
  void setOp(OpInfo o);

  std::string name_;
  std::type_index cpp_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
  mutable std::once_flag prototypeOnce_;
  mutable std::unique_ptr<Component> prototype_;
};

/// The values of a registered enum, by the names scene files use.
struct EnumInfo {
  std::vector<std::pair<std::string, int64_t>> values;
  /// False when `name` is not one of the values.
  bool find(std::string_view name, int64_t& out) const;
  bool contains(int64_t value) const;
  /// "Keyboard, Mobile" for messages.
  std::string names() const;
};

namespace detail {
template <class A>
constexpr ArgKind argKindFor() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    return ArgKind::Bool;
  } else if constexpr (std::is_same_v<D, int>) {
    return ArgKind::Int;
  } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
    return ArgKind::Float;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    return ArgKind::String;
  } else if constexpr (std::is_same_v<D, SceneObject*> || std::is_same_v<D, Ref<SceneObject>>) {
    return ArgKind::Object;
  } else {
    static_assert(kUnsupportedField<D>,
                  "operations take nothing, or one bool, int, float, double, std::string, "
                  "SceneObject* or Ref<SceneObject>");
    return ArgKind::None;
  }
}
template <class A>
decltype(auto) argValue(const OpArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return std::get<bool>(arg);
  else if constexpr (std::is_same_v<D, int>)
    return std::get<int>(arg);
  else if constexpr (std::is_same_v<D, float>)
    return std::get<float>(arg);
  else if constexpr (std::is_same_v<D, double>)
    return static_cast<double>(std::get<float>(arg));
  else if constexpr (std::is_same_v<D, std::string>)
    return std::get<std::string>(arg);
  else if constexpr (std::is_same_v<D, std::string_view>)
    return std::string_view(std::get<std::string>(arg));
  else if constexpr (std::is_same_v<D, SceneObject*>)
    return std::get<Ref<SceneObject>>(arg).get();
  else
    return std::get<Ref<SceneObject>>(arg);
}
}  // namespace detail

/// Declares the fields and operations of one component type T; returned by Registry::add.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  /// A field read from scene data under `name`; its kind follows the member's type (see
  /// FieldKind). Declaring a name again replaces the earlier declaration.
  template <class U, class M>
  TypeBuilder& field(std::string name, M U::*member) {
    static_assert(std::is_base_of_v<U, T>, "the member must belong to the registered type");
    FieldInfo f;
    f.name = std::move(name);
    f.type = detail::fieldTypeOf<M>();
    f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    f.copy = [](void* dst, const void* src) {
      *static_cast<M*>(dst) = *static_cast<const M*>(src);
    };
    type_.setField(std::move(f));
    return *this;
  }

  /// An operation: void() or void(A) with A one of bool, int, float, double, std::string,
  /// SceneObject*, Ref<SceneObject>. One returning a Routine starts it on the component,
  /// under the operation's name (so it can be stopped by that name).
  template <class U, class R>
  TypeBuilder& op(std::string name, R (U::*fn)()) {
    return addOp<R>(std::move(name), ArgKind::None,
                    [fn](T& self, const OpArg&) { return (self.*fn)(); });
  }
  template <class U, class R>
  TypeBuilder& op(std::string name, R (U::*fn)() const) {
    return addOp<R>(std::move(name), ArgKind::None,
                    [fn](T& self, const OpArg&) { return (self.*fn)(); });
  }
  template <class U, class R, class A>
  TypeBuilder& op(std::string name, R (U::*fn)(A)) {
    return addOp<R>(std::move(name), detail::argKindFor<A>(),
                    [fn](T& self, const OpArg& a) { return (self.*fn)(detail::argValue<A>(a)); });
  }
  template <class U, class R, class A>
  TypeBuilder& op(std::string name, R (U::*fn)(A) const) {
    return addOp<R>(std::move(name), detail::argKindFor<A>(),
                    [fn](T& self, const OpArg& a) { return (self.*fn)(detail::argValue<A>(a)); });
  }

  const ComponentType& type() const { return type_; }

 private:
  template <class R, class F>
  TypeBuilder& addOp(std::string name, ArgKind kind, F f) {
    static_assert(std::is_base_of_v<Component, T>);
    OpInfo o;
    o.name = name;
    o.arg = kind;
    o.call = [f, name](Component& c, const OpArg& a) {
      T& self = static_cast<T&>(c);
      if constexpr (std::is_same_v<R, Routine>)
        c.startRoutine(f(self, a), name);
      else
        f(self, a);
    };
    type_.setOp(std::move(o));
    return *this;
  }

  ComponentType& type_;
};

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  /// Registers T (default-constructible) under `name`, the type name scene files use.
  /// Adding the same T under the same name again extends the earlier declaration.
  template <class T>
  TypeBuilder<T> add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "registered types are components");
    static_assert(std::is_default_constructible_v<T>, "components are default-constructible");
    return TypeBuilder<T>(addType(std::move(name), std::type_index(typeid(T)), [] {
      return std::unique_ptr<Component>(std::make_unique<T>());
    }));
  }
  /// Registers an enum's values; fields of type E are written by name or by number.
  template <class E>
  void addEnum(std::initializer_list<std::pair<std::string, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
    enums_[std::type_index(typeid(E))] = std::move(info);
  }
  /// Gives an asset type a name for messages ("unknown Material 'Red'").
  template <class A>
  void nameAssetType(std::string name) {
    cppNames_[std::type_index(typeid(A))] = std::move(name);
  }

  /// nullptr when no type has that name.
  const ComponentType* find(std::string_view name) const;
  /// The registered type of a live component (its exact class), or nullptr.
  const ComponentType* typeOf(const Component& component) const;
  const ComponentType* typeOf(std::type_index cpp) const;
  /// The registered name of the component's class, or "unregistered component".
  std::string typeName(const Component& component) const;
  /// A name for a C++ type in messages: a registered component or asset type name, else
  /// "component" / "asset" / "enum" by `kind`.
  std::string displayName(std::type_index cpp, FieldKind kind) const;
  const EnumInfo* enumOf(std::type_index cpp) const;
  /// A new component of the named type, or nullptr.
  std::unique_ptr<Component> create(std::string_view name) const;
  /// Every registered type, in registration order.
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

  /// Calls a registered operation of `component` with `arg` converted as convertArg says.
  /// False when the type or the operation is unknown; false and a log line when the
  /// argument does not fit (an operation taking an argument needs one). An operation
  /// without an argument ignores any it is given (a toggle passes its state to all).
  bool invoke(Component& component, std::string_view operation, const OpArg& arg) const;

  /// Makes this registry the engine's: the operation invoker behind Component::invoke and
  /// callLater, engine.find<Registry>(), and the engine's Assets table (if provided) for
  /// asset names. The registry must outlive the engine's use of it.
  void install(Engine& engine);
  /// The asset table that asset names are checked against (nullptr: names unchecked).
  void setAssets(const Assets* assets) { assets_ = assets; }
  const Assets* assets() const { return assets_; }

  /// What an object's "model" key expands to: the node tree of the model file at `path`
  /// (relative to `assetsDir`) as scene data, an array of objects that become the object's
  /// children; null with `error` set when the file is missing or bad. May be called from
  /// any thread. Unset, objects cannot name models.
  using ModelReader = std::function<std::shared_ptr<const nlohmann::json>(
      const std::filesystem::path& assetsDir, std::string_view path, std::string& error)>;
  void setModelReader(ModelReader reader) { modelReader_ = std::move(reader); }
  const ModelReader& modelReader() const { return modelReader_; }

 private:
  ComponentType& addType(std::string name, std::type_index cpp,
                         std::function<std::unique_ptr<Component>()> factory);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::map<std::string, ComponentType*, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byCpp_;
  std::map<std::type_index, EnumInfo> enums_;
  std::map<std::type_index, std::string> cppNames_;
  const Assets* assets_ = nullptr;
  ModelReader modelReader_;
};

}  // namespace platform
