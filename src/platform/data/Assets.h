// The asset table: shared, named assets (materials, meshes, sound clips, pictures, fonts)
// that scene data refers to by name. An engine-wide service; subsystems add what they
// make (procedural meshes, generated clips) and factories for names they can load.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class Assets {
 public:
  /// Adds (or replaces) the asset `name` of type A.
  template <class A>
  void add(std::string name, std::shared_ptr<A> asset) {
    std::lock_guard lock(mutex_);
    table_[{std::type_index(typeid(A)), std::move(name)}] = std::move(asset);
  }
  /// A factory for names not added explicitly (for example pictures read from assets/).
  /// It returns nullptr for names it does not know; results are kept.
  template <class A>
  void addFactory(std::function<std::shared_ptr<A>(std::string_view name)> factory) {
    std::lock_guard lock(mutex_);
    factories_[std::type_index(typeid(A))].push_back(
        [f = std::move(factory)](std::string_view n) -> std::shared_ptr<void> { return f(n); });
  }
  /// The asset, or nullptr when neither the table nor a factory knows the name.
  template <class A>
  std::shared_ptr<A> get(std::string_view name) const {
    return std::static_pointer_cast<A>(find(std::type_index(typeid(A)), name));
  }
  template <class A>
  bool has(std::string_view name) const {
    return get<A>(name) != nullptr;
  }
  /// Where assets made in code keep copies between runs (see GeneratedCache.h); empty,
  /// the default, keeps none. Factories read it when they make something.
  void setCacheDir(std::filesystem::path dir) {
    std::lock_guard lock(mutex_);
    cacheDir_ = std::move(dir);
  }
  std::filesystem::path cacheDir() const {
    std::lock_guard lock(mutex_);
    return cacheDir_;
  }
  /// Names added explicitly for type A (for error messages and tools).
  template <class A>
  std::vector<std::string> names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& [key, v] : table_)
      if (key.first == std::type_index(typeid(A))) out.push_back(key.second);
    return out;
  }

 private:
  std::shared_ptr<void> find(std::type_index type, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = table_.find({type, std::string(name)});
    if (it != table_.end()) return it->second;
    auto f = factories_.find(type);
    if (f == factories_.end()) return nullptr;
    for (auto& factory : f->second)
      if (auto made = factory(name)) {
        table_[{type, std::string(name)}] = made;
        return made;
      }
    return nullptr;
  }

  mutable std::recursive_mutex mutex_;
  mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> table_;
  std::map<std::type_index, std::vector<std::function<std::shared_ptr<void>(std::string_view)>>>
      factories_;
  std::filesystem::path cacheDir_;
};

}  // namespace platform
