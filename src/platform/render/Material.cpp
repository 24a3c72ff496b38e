/*
 * Keeps a material's own values on top of its shader's defaults. Colours and floats are stored as
 * four-float vectors through getVector and setVector, so a property has one value whichever type
 * reads it. Setters for the shader, values, textures and keywords raise version_, which tells a
 * holder that its binding is out of date.
 */
#include "platform/render/Material.h"

namespace platform {

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

void Material::setShader(std::shared_ptr<const Shader> shader) {
  if (!shader) return;
  shader_ = std::move(shader);
  ++version_;
}

const std::string& Material::shaderName() const {
  // The name is returned by reference, so the empty one has to outlive the call.
  static const std::string kNone;
  return shader_ ? shader_->name : kNone;
}

Material::Vector4 Material::getVector(std::string_view property) const {
  if (auto it = values_.find(property); it != values_.end()) return it->second;
  if (shader_)
    if (const ShaderProperty* p = shader_->findProperty(property)) return p->defaultValue;
  return {0, 0, 0, 0};
}

void Material::setVector(std::string_view property, Vector4 value) {
  auto it = values_.find(property);
  if (it == values_.end())
    values_.emplace(std::string(property), value);
  else
    it->second = value;
  ++version_;
}

Color Material::getColor(std::string_view property) const {
  // Checked first because getVector answers zeros for an unknown property, which as a colour would
  // be transparent black instead of white.
  bool known = values_.count(property) || (shader_ && shader_->findProperty(property));
  if (!known) return Color::white();
  Vector4 v = getVector(property);
  return {v[0], v[1], v[2], v[3]};
}

void Material::setColor(std::string_view property, Color value) {
  setVector(property, {value.r, value.g, value.b, value.a});
}

float Material::getFloat(std::string_view property) const {
  return getVector(property)[0];
}

void Material::setFloat(std::string_view property, float value) {
  // Replaces all four components: 0.3 set over a colour leaves (0.3, 0, 0, 0).
  setVector(property, {value, 0, 0, 0});
}

MaterialTexture Material::getTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? MaterialTexture{} : it->second;
}

void Material::setTexture(std::string_view property, std::shared_ptr<const Texture> picture) {
  MaterialTexture& t = textures_[std::string(property)];
  t.picture = std::move(picture);
  // A slot holds one kind of texture at a time; its offset and scale survive the swap.
  t.renderTexture.reset();
  ++version_;
}

void Material::setTexture(std::string_view property, std::shared_ptr<RenderTexture> target) {
  MaterialTexture& t = textures_[std::string(property)];
  t.renderTexture = std::move(target);
  t.picture.reset();
  ++version_;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
  // Creates the slot if needed, so an offset can be set before any picture.
  textures_[std::string(property)].offset = offset;
  ++version_;
}

void Material::setTextureScale(std::string_view property, Vec2 scale) {
  textures_[std::string(property)].scale = scale;
  ++version_;
}

bool Material::hasProperty(std::string_view property) const {
  return values_.count(property) || textures_.count(property) ||
         (shader_ && shader_->findProperty(property));
}

void Material::enableKeyword(std::string_view keyword) {
  // Enabling a keyword that is already on leaves the version alone, so effects may repeat it
  // without forcing a new binding.
  if (keywords_.emplace(keyword).second) ++version_;
}

void Material::disableKeyword(std::string_view keyword) {
  if (auto it = keywords_.find(keyword); it != keywords_.end()) {
    keywords_.erase(it);
    ++version_;
  }
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
  return keywords_.count(keyword) > 0;
}

int Material::renderQueue() const {
  // Zero is a valid queue of its own; any negative value defers to the shader, or to 2000 without
  // one.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->queue : 2000;
}

}  // namespace platform
