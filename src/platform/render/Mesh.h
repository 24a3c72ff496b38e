// Triangle geometry kept on the CPU (positions, normals, tangents, two sets of texture
// coordinates, vertex colours, indices), split into sub-meshes that each take one material. Backends upload it on first use and
// again whenever `version` changes, so a mesh can be rebuilt every frame (skid marks).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace platform {

class Mesh {
 public:
  /// A run of `indices`: triangles [firstIndex, firstIndex + indexCount).
  struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Edit these freely, then call markChanged(). Every per-vertex array is either empty or
  // the same length as vertices; indices are triangles, clockwise seen from outside, so that
  // cross(b - a, c - a) points outwards in our left-handed (x right, y up, z forward) world.
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  /// Tangent xyz along +u, w = +1 or -1: the bitangent is cross(normal, tangent) * w.
  std::vector<std::array<float, 4>> tangents;
  /// A second texture coordinate set (baked occlusion, decals).
  std::vector<Vec2> uvs2;
  /// Vertex colours (multiply the material's base colour); empty draws white.
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  /// Empty means one sub-mesh over every index.
  std::vector<SubMesh> subMeshes;

  /// Recomputes the bounds and bumps the version so backends re-upload.
  void markChanged();
  /// Smooth normals from the triangles (area-weighted), then markChanged().
  void recalculateNormals();
  /// Tangents from the positions, normals and first uvs (per-triangle directions summed
  /// and made orthogonal to each normal). Needs normals and uvs; does nothing without.
  void recalculateTangents();

  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  /// Sub-mesh `i` (0 <= i < subMeshCount()).
  SubMesh subMesh(int i) const;
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// Local-space box around every vertex, as of the last markChanged().
  const Bounds& bounds() const { return bounds_; }
  uint64_t version() const { return version_; }

  /// Empty when the arrays are consistent, else what is wrong (for loaders and tests).
  std::string validate() const;

 private:
  std::string name_;
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace platform
