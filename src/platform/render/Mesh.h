// Triangle geometry kept on the CPU (positions, normals, texture coordinates, indices),
// split into sub-meshes that each take one material. Backends upload it on first use and
// again whenever `version` changes, so a mesh can be rebuilt every frame (skid marks).
#pragma once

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

  // Edit these freely, then call markChanged(). normals and uvs are either empty or the
  // same length as vertices; indices are triangles, clockwise seen from outside, so that
  // cross(b - a, c - a) points outwards in our left-handed (x right, y up, z forward) world.
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  /// Empty means one sub-mesh over every index.
  std::vector<SubMesh> subMeshes;

  /// Recomputes the bounds and bumps the version so backends re-upload.
  void markChanged();
  /// Smooth normals from the triangles (area-weighted), then markChanged().
  void recalculateNormals();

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
