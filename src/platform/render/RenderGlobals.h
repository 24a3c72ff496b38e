// Values every shader can read by name ("_reflectionFactor") unless a material sets its
// own, and the render-wide switch that mirrors need (back faces drawn instead of front).
// An engine-wide service.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace platform {

struct RenderGlobals {
  std::map<std::string, Material::Vector4, std::less<>> values;
  std::map<std::string, MaterialTexture, std::less<>> textures;
  /// Draw back faces instead of front faces (set while rendering a mirrored camera).
  bool invertCulling = false;

  void setFloat(std::string_view name, float v) { values[std::string(name)] = {v, 0, 0, 0}; }
  void setColor(std::string_view name, Color c) {
    values[std::string(name)] = {c.r, c.g, c.b, c.a};
  }
  void setVector(std::string_view name, Material::Vector4 v) { values[std::string(name)] = v; }
  void setTexture(std::string_view name, std::shared_ptr<RenderTexture> t) {
    textures[std::string(name)] = MaterialTexture{nullptr, std::move(t), {}, {1, 1}};
  }
  /// 0 when unset.
  float getFloat(std::string_view name) const {
    auto it = values.find(name);
    return it == values.end() ? 0.0f : it->second[0];
  }

  static RenderGlobals& of(Engine& engine) {
    if (RenderGlobals* g = engine.find<RenderGlobals>()) return *g;
    return engine.provide(std::make_unique<RenderGlobals>());
  }
};

}  // namespace platform
