// A reference to a template asset (a scene-object tree in assets/templates), written in
// scene data as "template:cars/Car0". Cloned at run time with instantiateTemplate.
#pragma once

#include <string>

namespace platform {

struct TemplateRef {
  /// Path under assets/templates without ".json", e.g. "cars/Car0"; empty when unset.
  std::string path;

  bool empty() const { return path.empty(); }
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

}  // namespace platform
