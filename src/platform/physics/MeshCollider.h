// A collider from a triangle mesh: with `convex` set, the convex hull of the vertices (may
// move on a rigid body and be a trigger); otherwise the triangles themselves, which only
// static scenery may use (on a dynamic body it falls back to its hull).
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
 public:
  bool convex = false;
  /// Vertices in the object's frame and three indices per triangle.
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  /// Replaces the mesh and rebuilds the shape.
  void setMesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    rebuildShape();
  }

  ShapeDesc shape() const override {
    ShapeDesc d;
    d.kind = convex ? ShapeDesc::Kind::ConvexHull : ShapeDesc::Kind::TriangleMesh;
    d.vertices = &vertices;
    d.triangles = &triangles;
    return d;
  }
};

}  // namespace platform
