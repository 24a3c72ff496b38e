/*
 * Checks collider shapes by casting rays at them and by letting a compound body fall. Each scene
 * lives in its own test world, while Physics::raycast is static and takes no world, so the table
 * test makes a new world per case to keep earlier shapes out of the ray's way. The cube helpers
 * supply the mesh cases with vertices and matching triangle indices. The other tests cover meshes
 * that cannot be built and child colliders that share their parent's body.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using namespace physicstest;

namespace {

// A 2 m cube's corners and its twelve triangles.
std::vector<Vec3> cubeVertices() {
  std::vector<Vec3> v;
  // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 (binary 101) is (1, -1,
  // 1). The triangle indices depend on this numbering.
  for (int i = 0; i < 8; ++i)
    v.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
  return v;
}
std::vector<int> cubeTriangles() {
  // Two triangles per face, all wound the same way. For 2, 3, 7 on the top face the edges (2, 0,
  // 0) and (2, 0, 2) have the cross product (0, -4, 0), which points into the cube.
  return {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
          2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
}

}  // namespace

TEST(Colliders, EveryShapeIsHitWhereItsSurfaceIs) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    float top;  // expected hit height for a ray straight down through the centre
  };
  // Tops follow from the sizes: a box 3 high reaches 1.5, and the scaled one reaches (0.25 + 0.5)
  // x 2 = 1.5, so its centre is scaled too. A capsule's height includes its round ends, so 3 gives
  // 1.5; lying along x, its top is its radius.
  const Case cases[] = {
      {"box",
       [](SceneObject& o) {
         o.addComponent<BoxCollider>().size = {2, 3, 2};
       },
       1.5f},
      {"scaled box",
       [](SceneObject& o) {
         o.transform().setLocalScale({1, 2, 1});
         o.addComponent<BoxCollider>().center = {0, 0.25f, 0};
       },
       1.5f},
      {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().radius = 0.8f; }, 0.8f},
      {"capsule",
       [](SceneObject& o) {
         auto& c = o.addComponent<CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 3;
       },
       1.5f},
      {"lying capsule",
       [](SceneObject& o) {
         auto& c = o.addComponent<CapsuleCollider>();
         c.radius = 0.4f;
         c.height = 3;
         c.direction = 0;
       },
       0.4f},
      {"convex mesh",
       [](SceneObject& o) {
         auto& m = o.addComponent<MeshCollider>();
         m.convex = true;
         m.vertices = cubeVertices();
       },
       1.0f},
      {"triangle mesh",
       [](SceneObject& o) {
         auto& m = o.addComponent<MeshCollider>();
         m.vertices = cubeVertices();
         m.triangles = cubeTriangles();
       },
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::World w;
    SceneObject& o = w.create(c.name);
    c.add(o);
    RaycastHit hit;
    // No frame has run since the collider was added, so the query itself must already see it.
    // Nothing here has a RigidBody, hence the null checked below.
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, Vec3::down(), 20, hit));
    EXPECT_NEAR(hit.point.y, c.top, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 0.02f);
    EXPECT_EQ(&hit.collider->object(), &o);
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST(Colliders, BadMeshesAreLeftOutWithAWarning) {
  testsupport::World w;
  SceneObject& o = w.create("Broken");
  auto& m = o.addComponent<MeshCollider>();
  // The cube has corners 0 to 7, so 99 spoils the first triangle and -4 the second, leaving none
  // to build from.
  m.setMesh(cubeVertices(), {0, 1, 99, -4, 2, 3});  // indices out of range
  SceneObject& e = w.create("Empty");
  e.addComponent<MeshCollider>();
  w.frames(2);
  EXPECT_FALSE(Physics::raycast({0, 10, 0}, Vec3::down(), 20));
  EXPECT_TRUE(w.log().contains("no valid triangles"));
  EXPECT_TRUE(w.log().contains("no mesh"));
}

TEST(Colliders, ChildCollidersJoinTheirParentsBody) {
  testsupport::World w;
  addGround(w);
  SceneObject& cart = w.create("Cart");
  cart.transform().setPosition({0, 2, 0});
  auto& body = cart.addComponent<RigidBody>();
  SceneObject& left = w.create("Left", &cart);
  left.transform().setLocalPosition({-1, 0, 0});
  auto& a = left.addComponent<SphereCollider>();
  SceneObject& right = w.create("Right", &cart);
  right.transform().setLocalPosition({1, 0, 0});
  auto& b = right.addComponent<BoxCollider>();
  // Both parts reach 0.5 below the cart's origin, so it settles level at y = 0.5. If just one of
  // them belonged to the body, the cart would not be held up on both sides.
  w.seconds(2.0);
  EXPECT_EQ(a.attachedRigidbody(), &body);
  EXPECT_EQ(b.attachedRigidbody(), &body);
  // It came to rest on both parts: the sphere's bottom and the box's are both on the ground.
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  // The ray at x = 1 meets the right-hand box. The hit names that child's collider but the
  // parent's body.
  ASSERT_TRUE(Physics::raycast({1, 5, 0}, Vec3::down(), 10, hit));
  EXPECT_EQ(hit.collider, &b);
  EXPECT_EQ(hit.rigidbody, &body);
}
