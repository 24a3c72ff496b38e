// Assembles meshes from faces or from transformed copies of other meshes (a composition
// recipe: a traffic cone is a cone on a thin box). Every face is oriented by the outward
// direction given with it, so callers never reason about winding.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshBuilder {
 public:
  /// Faces added from now on go to sub-mesh `index` (0 and up; gaps stay empty).
  void setSubMesh(int index);

  /// A vertex; returns its index for triangle().
  uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv);
  /// A triangle of three vertex() indices, wound so its face points along `outward`.
  void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
  /// A flat four-cornered face (corners in order around it) facing `outward`; uvs are the
  /// corners' texture coordinates.
  void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward, const Vec2 (&uv)[4] = kUnitUvs);
  /// A flat convex polygon facing `outward`, fanned from its first corner.
  void polygon(const std::vector<Vec3>& corners, Vec3 outward, const std::vector<Vec2>& uvs = {});

  /// Appends sub-mesh `part` (all of it when -1) of `mesh`, moved by `transform` (which may
  /// mirror: winding is flipped then), into the current sub-mesh.
  void append(const Mesh& mesh, const Mat4& transform = Mat4::identity(), int part = -1);

  /// The finished mesh (normals filled, bounds computed).
  Mesh build(std::string name) const;

  static constexpr Vec2 kUnitUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

 private:
  struct Tri {
    uint32_t a, b, c;
    int subMesh;
  };
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<Tri> triangles_;
  int subMesh_ = 0;
};

}  // namespace platform
