// The procedural meshes: consistent arrays and faces that point outwards, so back-face
// culling never hides the outside of a shape.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/MeshShapes.h"

using namespace platform;

namespace {

struct ShapeCase {
  const char* name;
  std::function<Mesh()> make;
  Vec3 size;
  bool convex;
};

TEST(ShapesTest, EveryShapeIsValidSizedAndFacesOutwards) {
  const ShapeCase cases[] = {
      {"box",
       [] {
         return makeBox({2, 1, 3});
       },
       {2, 1, 3},
       true},
      {"cylinder", [] { return makeCylinder(); }, {1, 2, 1}, true},
      {"cone", [] { return makeCone(); }, {1, 1, 1}, true},
      {"sphere", [] { return makeSphere(); }, {1, 1, 1}, true},
      {"plane", [] { return makePlane(10, 4); }, {10, 0, 10}, false},
      {"quad", [] { return makeQuad(); }, {1, 1, 0}, false},
      // The slope passes through the middle of its box, so only the normals are checked.
      {"wedge", [] { return makeWedge(); }, {1, 1, 1}, false},
      {"wheel", [] { return makeWheel(); }, {1, 1, 1}, true},
      {"car body", [] { return makeCarBody(); }, {1.8f, 1.15f, 4.2f}, false},
      {"traffic cone", [] { return makeTrafficCone(); }, {0.4f, 0.74f, 0.4f}, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = c.make();
    EXPECT_EQ(m.validate(), "");
    EXPECT_GT(m.triangleCount(), 0);
    Vec3 size = m.bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 0.02f);
    EXPECT_NEAR(size.y, c.size.y, 0.02f);
    EXPECT_NEAR(size.z, c.size.z, 0.02f);
    // Each face's winding agrees with its vertex normals, and for convex shapes it points
    // away from the centre.
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
           d = m.vertices[m.indices[i + 2]];
      Vec3 n = Vec3::cross(b - a, d - a);
      if (n.sqrLength() < 1e-12f) continue;
      Vec3 vn = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
      if (Vec3::dot(n, vn) <= 0) ++wrong;
      if (c.convex && Vec3::dot(n, (a + b + d) / 3.0f - m.bounds().center) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ShapesTest, TheCarBodyHasPaintAndGlass) {
  Mesh car = makeCarBody();
  ASSERT_EQ(car.subMeshCount(), 2);
  EXPECT_GT(car.subMesh(0).indexCount, 0u);
  EXPECT_GT(car.subMesh(1).indexCount, 0u);
}

TEST(ShapesTest, TooFewSegmentsAreRaisedToTheLeastThatMakesAShape) {
  EXPECT_EQ(makeCylinder(1).validate(), "");
  EXPECT_GT(makeCylinder(-5).triangleCount(), 0);
  EXPECT_GT(makeSphere(0, 0).triangleCount(), 0);
  EXPECT_GT(makePlane(1, 0).triangleCount(), 0);
}

}  // namespace
