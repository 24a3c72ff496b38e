// Draws a mesh at its object's pose with one material per sub-mesh. The renderer keeps
// track of whether any camera saw it in the last frame (isVisible) and sends onVisible /
// onInvisible to its object's components when that changes.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  /// One per sub-mesh; shared with other renderers until material() is asked for. A
  /// missing entry draws the last one; none at all draws the default material.
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  /// The first material, made this renderer's own copy on first use so that changing it
  /// (a car's paint, a lamp's glow) changes no other renderer. Null without materials.
  Material* material();
  /// The first material as it is, possibly shared.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> m);
  /// All materials made this renderer's own copies.
  std::vector<Material*> ownMaterials();

  /// The box around the mesh in world space.
  Bounds worldBounds() const;
  /// Some camera drew it in the last frame.
  bool isVisible() const { return visible_; }

  /// Renderer internals: this frame's sighting, and the state last reported.
  void setSeen(bool seen) { seen_ = seen; }
  bool seen() const { return seen_; }
  /// Updates isVisible from the sighting; returns +1 (became visible), -1 (invisible), 0.
  int applySighting();

 private:
  std::vector<const Material*> owned_;
  bool visible_ = false;
  bool seen_ = false;
  // The last world box and what it was made from: most renderers never move, and the
  // frame asks every one for its box.
  mutable Bounds boundsCache_;
  // Held, so a new mesh cannot take the old one's address.
  mutable std::shared_ptr<const Mesh> boundsMesh_;
  mutable uint64_t boundsMeshVersion_ = 0;
  mutable uint64_t boundsTransformVersion_ = 0;
};

}  // namespace platform
