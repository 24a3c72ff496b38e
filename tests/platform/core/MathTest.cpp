/*
 * Checks interpolation, rotations and parented transforms against results worked out by hand.
 * Vectors are compared axis by axis within a tolerance. Rotations are mostly judged by where they
 * send a known direction or by the angle between them, since different Euler triples can describe
 * the same turn.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "support/World.h"

using namespace platform;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, InterpolationHelpers) {
  EXPECT_FLOAT_EQ(Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Lerp(0, 10, -1), 0);
  // An empty range has no width to divide by, so it must give 0 and not NaN.
  EXPECT_FLOAT_EQ(InverseLerp(3, 3, 5), 0);
  EXPECT_FLOAT_EQ(InverseLerp(0, 10, 12), 1);
  // A reversed range counts downwards: 2.5 is 7.5 of the 10 below its start, so 0.75.
  EXPECT_FLOAT_EQ(InverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);  // the short way, through 0
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(Clamp(5.0f, -1.0f, 1.0f), 1);
}

TEST(Math, EulerAppliesZThenXThenY) {
  // 90 about z then 90 about x: right (x) goes to y under z, then y goes to z under x.
  Quat q = Quat::euler(90, 0, 90);
  expectNear(q * Vec3::right(), Vec3::forward());
  // Positive yaw turns forward towards right.
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  // Positive pitch tilts forward downwards.
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
}

TEST(Math, EulerRoundTrips) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 190}, {80, 45, 10}};
  for (Vec3 e : cases) {
    Quat q = Quat::euler(e);
    Quat back = Quat::euler(q.eulerAngles());
    EXPECT_LT(Quat::angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Math, LookRotationAndSlerp) {
  Quat q = Quat::lookRotation(Vec3::right());
  expectNear(q * Vec3::forward(), Vec3::right());
  expectNear(q * Vec3::up(), Vec3::up());
  Quat half = Quat::slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(half.eulerAngles().y, 45, 1e-3);
  // A factor above 1 is clamped: 2 must end at q, not turn past it.
  EXPECT_EQ(Quat::slerp(Quat::identity(), q, 2.0f), Quat::slerp(Quat::identity(), q, 1.0f));
}

TEST(Math, MatrixInverse) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {2, 2, 2});
  expectNear((m * m.inverse()).multiplyPoint({4, 5, 6}), {4, 5, 6});
}

TEST(Transform, WorldPoseFollowsParents) {
  testsupport::World w;
  auto& car = w.create("Car");
  auto& wheel = w.create("Wheel", &car);
  wheel.transform().setLocalPosition({1, 0, 2});
  car.transform().setPosition({10, 0, 0});
  car.transform().setEulerAngles({0, 90, 0});
  // The yaw of 90 sends local z to world x and local x to world -z, so (1, 0, 2) becomes (2, 0,
  // -1); the car's (10, 0, 0) is added to that.
  expectNear(wheel.transform().position(), {12, 0, -1});
  expectNear(wheel.transform().forward(), Vec3::right());
  wheel.transform().setPosition({0, 0, 0});
  // The wheel is now 10 behind the car along world x, which is the car's own z axis.
  expectNear(wheel.transform().localPosition(), {0, 0, -10});
  // Reparenting keeps the world pose unless asked otherwise.
  wheel.setParent(nullptr);
  expectNear(wheel.transform().position(), {0, 0, 0});
  wheel.setParent(&car, false);
  // With false the local position is kept instead, so (0, 0, 0) now means the car's own place.
  expectNear(wheel.transform().position(), {10, 0, 0});
}
