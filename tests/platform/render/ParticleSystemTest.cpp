// Particles on game time: births at the rate and in bursts, a cap, launch within the cone,
// gravity, death at the end of life, colour and size over life on the drawn quads, and the
// same seed giving the same particles.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/World.h"

using namespace platform;

namespace {

ParticleSystem& system(testsupport::World& world, const char* name = "Smoke") {
  SceneObject& o = world.create(name);
  o.transform().setRotation(Quat::euler(-90, 0, 0));  // forward points up
  auto& p = o.addComponent<ParticleSystem>();
  return p;
}

}  // namespace

TEST(ParticleSystem, BornAtTheRateAndInBurstsUpToTheCapAndGoneAtTheEndOfLife) {
  testsupport::World world;
  ParticleSystem& p = system(world);
  p.rate = 30;
  p.lifetime = 2;
  world.seconds(1.0);
  EXPECT_NEAR(p.count(), 30, 1) << "a second at 30 a second";
  p.emitting = false;
  world.seconds(2.1);
  EXPECT_EQ(p.count(), 0) << "every particle dies at the end of its life";

  ParticleSystem& pop = system(world, "Confetti");
  pop.rate = 0;
  pop.burst = 40;
  pop.maxParticles = 25;
  pop.object().setActive(false);
  pop.object().setActive(true);
  world.frames(1);
  EXPECT_EQ(pop.count(), 25) << "a burst when shown, held to the cap";
}

TEST(ParticleSystem, FlyWithinTheConeFallWithGravityAndFadeOnTheirQuads) {
  testsupport::World world;
  ParticleSystem& p = system(world);
  p.rate = 0;
  p.speed = 4;
  p.spread = 20;
  p.gravity = -9.8f;
  p.lifetime = 1;
  p.startColor = {1, 0, 0, 1};
  p.endColor = {0, 0, 1, 0};
  p.startSize = 0.2f;
  p.endSize = 1.0f;
  world.frames(1);
  p.emit(50);
  for (const auto& q : p.particles())
    EXPECT_LE(Vec3::angle(q.velocity, Vec3::up()), 20.01f) << "launched inside the cone";
  world.seconds(0.5);
  float lowest = 1e9f, vy = 1e9f;
  for (const auto& q : p.particles()) {
    lowest = std::min(lowest, q.position.y);
    vy = std::min(vy, q.velocity.y);
  }
  EXPECT_GT(lowest, 0.0f) << "still rising half a second in";
  EXPECT_LT(vy, 4.0f - 9.8f * 0.45f) << "gravity takes its speed";

  // Half-way through life: halfway from red to blue, half faded, the size between.
  const Mesh& m = *p.object().getComponent<MeshRenderer>()->mesh;
  ASSERT_EQ(m.vertices.size(), 4u * 50u);
  EXPECT_NEAR(m.colors[0].a, 0.5f, 0.05f);
  EXPECT_NEAR(m.colors[0].r, 0.5f, 0.05f);
  const float side = Vec3::distance(m.vertices[0], m.vertices[1]);
  EXPECT_NEAR(side, 0.6f, 0.05f);
  world.seconds(0.6);
  EXPECT_EQ(p.count(), 0);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
  testsupport::World world;
  ParticleSystem& a = system(world, "A");
  ParticleSystem& b = system(world, "B");
  for (ParticleSystem* p : {&a, &b}) {
    p->seed = 7;
    p->spread = 60;
    p->rate = 20;
  }
  world.seconds(0.5);
  ASSERT_EQ(a.count(), b.count());
  for (int i = 0; i < a.count(); ++i)
    EXPECT_EQ(a.particles()[size_t(i)].velocity, b.particles()[size_t(i)].velocity);
}
