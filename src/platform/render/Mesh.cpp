/*
 * Derives a mesh's bounds, normals and tangents from its public arrays and checks those arrays
 * against each other. A completed recalculation ends in markChanged(), which refreshes the box and
 * raises the version that others compare to notice an edit. Tangents are built from the normals,
 * so recalculateNormals() comes first when both are wanted. Triangles with an index past the
 * vertices are skipped while recalculating, whereas validate() reports them.
 */
#include "platform/render/Mesh.h"

#include <cmath>

namespace platform {

void Mesh::markChanged() {
  if (vertices.empty()) {
    // Without vertices there is no vertices[0] to start the box from, so it goes back to the
    // default.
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

void Mesh::recalculateTangents() {
  const size_t n = vertices.size();
  // Returns before markChanged(), so the old tangents and version stay as they were.
  if (normals.size() != n || uvs.size() != n) return;
  std::vector<Vec3> tan(n), bit(n);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    const Vec3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
    const Vec2 d1 = uvs[b] - uvs[a], d2 = uvs[c] - uvs[a];
    // For uvs (0,0), (1,0), (0,1), d1 is (1,0), d2 is (0,1) and det is 1, so t is e1 and bt is e2.
    const float det = d1.x * d2.y - d2.x * d1.y;
    // A triangle squashed to a line in uv space has no direction to give.
    if (std::fabs(det) < 1e-12f) continue;
    const float r = 1.0f / det;
    const Vec3 t = (e1 * d2.y - e2 * d1.y) * r;
    const Vec3 bt = (e2 * d1.x - e1 * d2.x) * r;
    for (uint32_t v : {a, b, c}) {
      tan[v] += t;
      bit[v] += bt;
    }
  }
  tangents.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 nn = normals[i];
    // Taking out the part along the normal leaves a tangent lying in the surface.
    Vec3 t = tan[i] - nn * Vec3::dot(nn, tan[i]);
    if (t.sqrLength() < 1e-20f) {
      // No uv direction here: any vector across the normal keeps the shading defined.
      t = Vec3::cross(std::fabs(nn.y) < 0.99f ? Vec3::up() : Vec3::right(), nn);
    }
    t = t.normalized();
    // Mirrored uvs make cross(nn, t) oppose the summed bitangent, and w records that as -1.
    const float w = Vec3::dot(Vec3::cross(nn, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    tangents[i] = {t.x, t.y, t.z, w};
  }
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
  if (!tangents.empty() && tangents.size() != vertices.size())
    return "tangents and vertices differ in count";
  if (!uvs2.empty() && uvs2.size() != vertices.size()) return "uvs2 and vertices differ in count";
  if (!colors.empty() && colors.size() != vertices.size())
    return "colours and vertices differ in count";
  if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (uint32_t i : indices)
    if (i >= vertices.size()) return "index " + std::to_string(i) + " is past the vertices";
  // The sum is taken in 64 bits because a 32-bit one could wrap round and pass the test.
  for (const SubMesh& s : subMeshes)
    if (s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 ||
        static_cast<uint64_t>(s.firstIndex) + s.indexCount > indices.size())
      return "a sub-mesh runs past the indices or splits a triangle";
  return {};
}

}  // namespace platform
