#include "platform/render/Mesh.h"

namespace platform {

void Mesh::markChanged() {
  if (vertices.empty()) {
    bounds_ = {};
  } else {
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
      lo = Vec3::min(lo, v);
      hi = Vec3::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
  }
  ++version_;
}

void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The cross product's length is twice the area, which gives the weighting for free.
    Vec3 n = Vec3::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = n.normalized();
  markChanged();
}

Mesh::SubMesh Mesh::subMesh(int i) const {
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
  return subMeshes[static_cast<size_t>(i)];
}

std::string Mesh::validate() const {
  if (!normals.empty() && normals.size() != vertices.size())
    return "normals and vertices differ in count";
  if (!uvs.empty() && uvs.size() != vertices.size()) return "uvs and vertices differ in count";
  if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (uint32_t i : indices)
    if (i >= vertices.size()) return "index " + std::to_string(i) + " is past the vertices";
  for (const SubMesh& s : subMeshes)
    if (s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 ||
        static_cast<uint64_t>(s.firstIndex) + s.indexCount > indices.size())
      return "a sub-mesh runs past the indices or splits a triangle";
  return {};
}

}  // namespace platform
