// A material: a shader and the named values it reads ("_Color", "_EmissionColor",
// "_MainTex" with offset and scale, floats such as "_Intensity"), plus shader keywords.
// Scenes share materials by name; a renderer makes its own copy when a component asks for
// its material, so changing one car's paint leaves the others alone.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {

/// What a texture property holds: a picture or a render texture (or neither), and where
/// in it to sample.
struct MaterialTexture {
  std::shared_ptr<const Texture> picture;
  std::shared_ptr<RenderTexture> renderTexture;
  Vec2 offset;
  Vec2 scale{1, 1};
  bool empty() const { return !picture && !renderTexture; }
};

class Material {
 public:
  using Vector4 = std::array<float, 4>;

  explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
  /// A copy with every value and keyword; the copy is a new material.
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<const Shader>& shader() const { return shader_; }
  /// Keeps every value; a null shader is ignored.
  void setShader(std::shared_ptr<const Shader> shader);
  /// "" when the material has no shader.
  const std::string& shaderName() const;

  /// The value set on this material, else the shader's default, else white / 0.
  Color getColor(std::string_view property) const;
  void setColor(std::string_view property, Color value);
  float getFloat(std::string_view property) const;
  void setFloat(std::string_view property, float value);
  Vector4 getVector(std::string_view property) const;
  void setVector(std::string_view property, Vector4 value);
  int getInt(std::string_view property) const { return static_cast<int>(getFloat(property)); }
  void setInt(std::string_view property, int value) {
    setFloat(property, static_cast<float>(value));
  }

  /// The texture property, or an empty one when unset.
  MaterialTexture getTexture(std::string_view property) const;
  void setTexture(std::string_view property, std::shared_ptr<const Texture> picture);
  void setTexture(std::string_view property, std::shared_ptr<RenderTexture> target);
  void setTextureOffset(std::string_view property, Vec2 offset);
  void setTextureScale(std::string_view property, Vec2 scale);
  Vec2 getTextureOffset(std::string_view property) const { return getTexture(property).offset; }
  Vec2 getTextureScale(std::string_view property) const { return getTexture(property).scale; }

  /// "_Color" and "_MainTex", the names most code means.
  Color color() const { return getColor("_Color"); }
  void setColor(Color value) { setColor("_Color", value); }
  void setMainTexture(std::shared_ptr<const Texture> picture) {
    setTexture("_MainTex", std::move(picture));
  }

  /// The shader reads the property, or a value was set on this material.
  bool hasProperty(std::string_view property) const;

  void enableKeyword(std::string_view keyword);
  void disableKeyword(std::string_view keyword);
  bool isKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  /// Draw order; -1 (the default) takes the shader's.
  int renderQueue() const;
  void setRenderQueue(int queue) { renderQueue_ = queue; }

  /// Values set on this material (backends bind them by name).
  const std::map<std::string, Vector4, std::less<>>& values() const { return values_; }
  const std::map<std::string, MaterialTexture, std::less<>>& textures() const { return textures_; }
  /// Bumped on every change, so backends can skip re-binding an unchanged material.
  uint64_t version() const { return version_; }

 private:
  std::shared_ptr<const Shader> shader_;
  std::string name_;
  std::map<std::string, Vector4, std::less<>> values_;
  std::map<std::string, MaterialTexture, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
  int renderQueue_ = -1;
  uint64_t version_ = 1;
};

}  // namespace platform
