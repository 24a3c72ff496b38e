/*
 * Collects vertices and triangles tagged with a sub-mesh, then sorts them into one Mesh. Faces
 * take the sub-mesh set by the latest setSubMesh(), so that call comes before the faces it is
 * meant for. quad() and polygon() go through vertex() and triangle(), while append() copies
 * triangles directly and keeps their winding. build() is const and copies the arrays, so more can
 * be added and built afterwards.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>

namespace platform {

void MeshBuilder::setSubMesh(int index) {
  subMesh_ = std::max(0, index);
}

uint32_t MeshBuilder::vertex(Vec3 position, Vec3 normal, Vec2 uv) {
  positions_.push_back(position);
  normals_.push_back(normal);
  uvs_.push_back(uv);
  return static_cast<uint32_t>(positions_.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  // With the winding used here the cross product points out of the face, so a negative dot means b
  // and c must trade places. The indices are not range-checked and must come from vertex().
  Vec3 n = Vec3::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
  if (Vec3::dot(n, outward) < 0.0f) std::swap(b, c);
  triangles_.push_back({a, b, c, subMesh_});
}

void MeshBuilder::quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward, const Vec2 (&uv)[4]) {
  Vec3 n = outward.normalized();
  uint32_t a = vertex(p0, n, uv[0]), b = vertex(p1, n, uv[1]), c = vertex(p2, n, uv[2]),
           d = vertex(p3, n, uv[3]);
  triangle(a, b, c, outward);
  triangle(a, c, d, outward);
}

void MeshBuilder::polygon(const std::vector<Vec3>& corners, Vec3 outward,
                          const std::vector<Vec2>& uvs) {
  if (corners.size() < 3) return;
  Vec3 n = outward.normalized();
  uint32_t first = static_cast<uint32_t>(positions_.size());
  for (size_t i = 0; i < corners.size(); ++i)
    vertex(corners[i], n, i < uvs.size() ? uvs[i] : Vec2{});
  // Five corners give the fans (0,1,2), (0,2,3) and (0,3,4), which cover the face only if it is
  // convex.
  for (uint32_t i = 1; i + 1 < corners.size(); ++i)
    triangle(first, first + i, first + i + 1, outward);
}

void MeshBuilder::append(const Mesh& mesh, const Mat4& transform, int part) {
  // Normals go through the inverse transpose so non-uniform scale keeps them square to
  // the surface.
  Mat4 normalMatrix = transform.inverse().transposed();
  uint32_t base = static_cast<uint32_t>(positions_.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
    vertex(transform.multiplyPoint(mesh.vertices[i]), normalMatrix.multiplyVector(n).normalized(),
           i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{});
  }
  Vec3 c0{transform.at(0, 0), transform.at(1, 0), transform.at(2, 0)};
  Vec3 c1{transform.at(0, 1), transform.at(1, 1), transform.at(2, 1)};
  Vec3 c2{transform.at(0, 2), transform.at(1, 2), transform.at(2, 2)};
  // The triple product of the columns is the determinant: scaling by (-1, 1, 1) gives -1, so the
  // winding must flip.
  bool mirrored = Vec3::dot(Vec3::cross(c0, c1), c2) < 0.0f;
  int first = part < 0 ? 0 : part;
  int last = part < 0 ? mesh.subMeshCount() - 1 : part;
  for (int s = first; s <= last; ++s) {
    Mesh::SubMesh sm = mesh.subMesh(s);
    for (uint32_t i = sm.firstIndex; i + 2 < sm.firstIndex + sm.indexCount; i += 3) {
      uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
               c = base + mesh.indices[i + 2];
      if (mirrored) std::swap(b, c);
      triangles_.push_back({a, b, c, subMesh_});
    }
  }
}

Mesh MeshBuilder::build(std::string name) const {
  Mesh mesh(std::move(name));
  mesh.vertices = positions_;
  mesh.normals = normals_;
  mesh.uvs = uvs_;
  int subMeshes = 1;
  // Triangles in sub-meshes 0 and 2 give three entries, the middle one with no indices.
  for (const Tri& t : triangles_) subMeshes = std::max(subMeshes, t.subMesh + 1);
  for (int s = 0; s < subMeshes; ++s) {
    Mesh::SubMesh sm{static_cast<uint32_t>(mesh.indices.size()), 0};
    for (const Tri& t : triangles_)
      if (t.subMesh == s) mesh.indices.insert(mesh.indices.end(), {t.a, t.b, t.c});
    sm.indexCount = static_cast<uint32_t>(mesh.indices.size()) - sm.firstIndex;
    // A single sub-mesh leaves the list empty, which Mesh reads as one run over every index.
    if (subMeshes > 1) mesh.subMeshes.push_back(sm);
  }
  mesh.markChanged();
  return mesh;
}

}  // namespace platform
