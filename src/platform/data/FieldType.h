// How the registry sees the C++ type of a field: its kind and type-erased operations on a
// value of it, so that scene data can be read into, copied and re-pointed without knowing
// the component type. Built once per field at registration.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/TemplateRef.h"

namespace platform {

class SceneObject;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Enum,          ///< a registered enum, by name or number
  Vec2,          ///< [x, y]
  Vec3,          ///< [x, y, z]
  Quat,          ///< Euler degrees [x, y, z]
  Color,         ///< [r, g, b], [r, g, b, a] or "#RRGGBB[AA]"
  List,          ///< std::vector<K> (fixedSize 0) or std::array<K, N> (fixedSize N)
  ObjectRef,     ///< Ref<SceneObject>
  ComponentRef,  ///< Ref<C>
  Bindings,      ///< platform::Bindings
  Template,      ///< platform::TemplateRef
  Asset,         ///< std::shared_ptr<A>, by name through Assets
};

/// A field's type. `cpp` is the enum type for Enum, C for ComponentRef, A for Asset.
struct FieldType {
  FieldKind kind = FieldKind::Bool;
  std::type_index cpp = std::type_index(typeid(void));
  std::shared_ptr<const FieldType> element;  // List only
  size_t fixedSize = 0;                      // List: N of std::array, 0 for std::vector

  size_t (*size)(const void* value) = nullptr;
  void (*resize)(void* value, size_t n) = nullptr;  // std::vector only
  /// Calls fn(element, context) with element i (a proxy copy for std::vector<bool>, written
  /// back afterwards).
  void (*visit)(void* value, size_t i, void (*fn)(void* element, void* context),
                void* context) = nullptr;
  void (*setEnum)(void* value, int64_t v) = nullptr;
  int64_t (*getEnum)(const void* value) = nullptr;
  bool (*accepts)(const Component& c) = nullptr;  // ComponentRef: c is a C
  void (*setComponent)(void* value, Component* c) = nullptr;
  Component* (*getComponent)(const void* value) = nullptr;
  /// Asset: looks `name` up and stores it; false when the table does not know it.
  bool (*loadAsset)(void* value, const Assets& assets, std::string_view name) = nullptr;
  bool (*hasAsset)(const Assets& assets, std::string_view name) = nullptr;
  void (*clearAsset)(void* value) = nullptr;
};

namespace detail {

template <class M>
struct IsVector : std::false_type {};
template <class K, class Alloc>
struct IsVector<std::vector<K, Alloc>> : std::true_type {};
template <class M>
struct IsArray : std::false_type {};
template <class K, size_t N>
struct IsArray<std::array<K, N>> : std::true_type {};
template <class M>
struct IsRef : std::false_type {};
template <class C>
struct IsRef<Ref<C>> : std::true_type {};
template <class M>
struct IsSharedPtr : std::false_type {};
template <class A>
struct IsSharedPtr<std::shared_ptr<A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupportedField = false;

template <class M>
std::shared_ptr<const FieldType> fieldTypeOf() {
  auto t = std::make_shared<FieldType>();
  if constexpr (std::is_same_v<M, bool>) {
    t->kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<M, int>) {
    t->kind = FieldKind::Int;
  } else if constexpr (std::is_same_v<M, float>) {
    t->kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<M, double>) {
    t->kind = FieldKind::Double;
  } else if constexpr (std::is_same_v<M, std::string>) {
    t->kind = FieldKind::String;
  } else if constexpr (std::is_enum_v<M>) {
    t->kind = FieldKind::Enum;
    t->cpp = std::type_index(typeid(M));
    t->setEnum = [](void* v, int64_t n) { *static_cast<M*>(v) = static_cast<M>(n); };
    t->getEnum = [](const void* v) { return static_cast<int64_t>(*static_cast<const M*>(v)); };
  } else if constexpr (std::is_same_v<M, Vec2>) {
    t->kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<M, Vec3>) {
    t->kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<M, Quat>) {
    t->kind = FieldKind::Quat;
  } else if constexpr (std::is_same_v<M, Color>) {
    t->kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<M, Bindings>) {
    t->kind = FieldKind::Bindings;
  } else if constexpr (std::is_same_v<M, TemplateRef>) {
    t->kind = FieldKind::Template;
  } else if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
    t->kind = FieldKind::ObjectRef;
  } else if constexpr (IsRef<M>::value) {
    using C = std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<M>().get())>>;
    static_assert(std::is_base_of_v<Component, C>,
                  "Ref fields point at SceneObject or a Component");
    t->kind = FieldKind::ComponentRef;
    t->cpp = std::type_index(typeid(C));
    t->accepts = [](const Component& c) {
      if constexpr (std::is_same_v<C, Component>)
        return true;
      else
        return dynamic_cast<const C*>(&c) != nullptr;
    };
    t->setComponent = [](void* v, Component* c) {
      *static_cast<M*>(v) = M(c ? dynamic_cast<C*>(c) : nullptr);
    };
    t->getComponent = [](const void* v) -> Component* { return static_cast<const M*>(v)->get(); };
  } else if constexpr (IsSharedPtr<M>::value) {
    using A = typename M::element_type;
    t->kind = FieldKind::Asset;
    t->cpp = std::type_index(typeid(A));
    t->loadAsset = [](void* v, const Assets& assets, std::string_view name) {
      auto found = assets.get<A>(name);
      *static_cast<M*>(v) = found;
      return found != nullptr;
    };
    t->hasAsset = [](const Assets& assets, std::string_view name) { return assets.has<A>(name); };
    t->clearAsset = [](void* v) { static_cast<M*>(v)->reset(); };
  } else if constexpr (IsVector<M>::value || IsArray<M>::value) {
    t->kind = FieldKind::List;
    t->element = fieldTypeOf<typename M::value_type>();
    t->size = [](const void* v) { return static_cast<const M*>(v)->size(); };
    t->visit = [](void* v, size_t i, void (*fn)(void*, void*), void* context) {
      auto& list = *static_cast<M*>(v);
      if constexpr (std::is_same_v<M, std::vector<bool>>) {
        bool element = list[i];
        fn(&element, context);
        list[i] = element;
      } else {
        fn(&list[i], context);
      }
    };
    if constexpr (IsVector<M>::value) {
      t->resize = [](void* v, size_t n) { static_cast<M*>(v)->resize(n); };
    } else {
      t->fixedSize = std::tuple_size_v<M>;
    }
  } else {
    static_assert(kUnsupportedField<M>,
                  "field type not readable from scene data: use bool, int, float, double, "
                  "std::string, a registered enum, Vec2, Vec3, Quat, Color, std::vector or "
                  "std::array of those, Ref<SceneObject>, Ref<C>, Bindings, TemplateRef or "
                  "std::shared_ptr<Asset>");
  }
  return t;
}

}  // namespace detail
}  // namespace platform
