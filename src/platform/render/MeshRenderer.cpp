/*
 * Gives a renderer private copies of shared materials on demand, caches its world box and turns
 * per-frame sightings into visibility changes. setSeen() has to come before applySighting(), which
 * compares the new sighting with the last reported state.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"

namespace platform {

Material* MeshRenderer::material() {
  // Checked first because front() needs an element. ownMaterials() then copies every non-null
  // entry, not just the first.
  if (materials.empty() || !materials[0]) return nullptr;
  return ownMaterials().front();
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // Static, so the returned reference stays valid when there are no materials.
  static const std::shared_ptr<Material> kNone;
  return materials.empty() ? kNone : materials[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

std::vector<Material*> MeshRenderer::ownMaterials() {
  // Scene code may swap entries of `materials` at any time, so an entry counts as this
  // renderer's own only while it is still the copy made here.
  owned_.resize(materials.size(), nullptr);
  std::vector<Material*> out;
  for (size_t i = 0; i < materials.size(); ++i) {
    if (!materials[i]) {
      out.push_back(nullptr);
      continue;
    }
    if (owned_[i] != materials[i].get()) {
      materials[i] = std::make_shared<Material>(*materials[i]);
      owned_[i] = materials[i].get();
    }
    out.push_back(materials[i].get());
  }
  return out;
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {transform().position(), {}};
  const Transform& t = transform();
  // A different mesh, an edit followed by markChanged(), or a new transform version each make the
  // cached box stale.
  if (boundsMesh_ != mesh || boundsMeshVersion_ != mesh->version() ||
      boundsTransformVersion_ != t.version()) {
    boundsCache_ = mesh->bounds().transformed(t.localToWorld());
    boundsMesh_ = mesh;
    boundsMeshVersion_ = mesh->version();
    boundsTransformVersion_ = t.version();
  }
  return boundsCache_;
}

int MeshRenderer::applySighting() {
  if (seen_ == visible_) return 0;
  visible_ = seen_;
  return visible_ ? 1 : -1;
}

}  // namespace platform
