#include "vehicle/SkidMarksTrail.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace carpark {

using platform::Vec3;

namespace {

/// White, with alpha rising over the first quarter, full in the middle half and falling
/// over the last quarter: the strip's u coordinate picks where along the ramp a point is.
std::shared_ptr<const platform::Texture> fadeTexture() {
  static const std::shared_ptr<const platform::Texture> tex = [] {
    constexpr int w = 64, h = 2;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / w;
      const float a = std::clamp(std::min(u, 1.0f - u) * 4.0f, 0.0f, 1.0f);
      for (int y = 0; y < h; ++y)
        px[static_cast<size_t>((y * w + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
    return std::make_shared<const platform::Texture>(w, h, std::move(px), "TrailFade");
  }();
  return tex;
}

}  // namespace

float trailU(float along, float length, float fade) {
  if (length <= 0.0f) return 0.5f;
  const float f = std::min(fade, length * 0.5f);
  if (f <= 0.0f) return 0.25f + 0.5f * std::clamp(along / length, 0.0f, 1.0f);
  if (along <= f) return 0.25f * std::max(along, 0.0f) / f;
  if (along >= length - f) return 0.75f + 0.25f * std::min((along - (length - f)) / f, 1.0f);
  const float middle = length - 2.0f * f;
  return middle > 0.0f ? 0.25f + 0.5f * (along - f) / middle : 0.5f;
}

float SkidMarksTrail::length() const {
  float total = 0.0f;
  for (size_t i = 1; i < points_.size(); ++i) total += (points_[i] - points_[i - 1]).length();
  return total;
}

void SkidMarksTrail::onCreate() {
  platform::MeshRenderer* renderer = object().getComponent<platform::MeshRenderer>();
  if (!renderer) renderer = &object().addComponent<platform::MeshRenderer>();
  renderer->castShadows = false;
  useFadedMaterial(*renderer);
  points_.push_back(transform().position());
}

void SkidMarksTrail::useFadedMaterial(platform::MeshRenderer& renderer) {
  // Every mark of one kind shares one faded copy of its material (kept in the engine's
  // asset table), so a road full of marks is one material, not hundreds.
  const std::shared_ptr<platform::Material>& source = renderer.sharedMaterial();
  if (!source || !source->getTexture("_MainTex").empty()) return;
  platform::Assets* assets = engine().find<platform::Assets>();
  const std::string name = source->name() + "+TrailFade";
  std::shared_ptr<platform::Material> faded =
      assets ? assets->get<platform::Material>(name) : nullptr;
  if (!faded) {
    faded = std::make_shared<platform::Material>(*source);
    faded->setName(name);
    faded->setMainTexture(fadeTexture());
    if (assets) assets->add<platform::Material>(name, faded);
  }
  renderer.setSharedMaterial(faded);
}

void SkidMarksTrail::onLateFrame() {
  follow();
  if (dirty_ || transform().version() != builtFor_) rebuild();
}

void SkidMarksTrail::follow() {
  const Vec3 at = transform().position();
  const float step = std::max(minVertexDistance, 1e-3f);
  if (points_.empty()) {
    points_.push_back(at);
    dirty_ = true;
    return;
  }
  if ((points_.back() - at).length() < 1e-4f) return;
  // The last point rides with the mark until it is a full step past the one before it;
  // then it stays, and a new last point starts riding.
  if (points_.size() >= 2 && (points_[points_.size() - 2] - at).length() < step)
    points_.back() = at;
  else
    points_.push_back(at);
  while (points_.size() > static_cast<size_t>(std::max(maxPoints, 2))) points_.pop_front();
  dirty_ = true;
}

void SkidMarksTrail::rebuild() {
  dirty_ = false;
  builtFor_ = transform().version();
  platform::MeshRenderer* renderer = object().getComponent<platform::MeshRenderer>();
  if (!renderer || points_.size() < 2) return;
  if (!mesh_) {
    mesh_ = std::make_shared<platform::Mesh>("SkidTrail");
    renderer->mesh = mesh_;
  }
  platform::Mesh& m = *mesh_;
  const size_t n = points_.size();
  m.vertices.resize(n * 2);
  m.normals.resize(n * 2);
  m.uvs.resize(n * 2);
  m.indices.clear();
  m.indices.reserve((n - 1) * 6);

  const platform::Transform& self = transform();
  const Vec3 localUp = self.inverseTransformDirection(Vec3::up());
  const float total = length();
  const float half = width * 0.5f;
  float along = 0.0f;
  Vec3 side = Vec3::right();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) along += (points_[i] - points_[i - 1]).length();
    // Across the direction of travel, flat on the ground; where the mark stood still the
    // last good direction is kept.
    Vec3 dir = points_[std::min(i + 1, n - 1)] - points_[i == 0 ? 0 : i - 1];
    dir.y = 0.0f;
    if (dir.length() > 1e-4f) side = Vec3::cross(Vec3::up(), dir).normalized();
    const float u = trailU(along, total, fadeLength);
    m.vertices[2 * i] = self.inverseTransformPoint(points_[i] - side * half);
    m.vertices[2 * i + 1] = self.inverseTransformPoint(points_[i] + side * half);
    m.normals[2 * i] = m.normals[2 * i + 1] = localUp;
    m.uvs[2 * i] = {u, 0.0f};
    m.uvs[2 * i + 1] = {u, 1.0f};
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t l = 2 * i, r = 2 * i + 1, nl = 2 * i + 2, nr = 2 * i + 3;
    m.indices.insert(m.indices.end(), {l, nl, r, r, nl, nr});
  }
  m.markChanged();
}

}  // namespace carpark
