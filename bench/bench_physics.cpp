// The physics step of a level-sized world (a car on four wheels driving circles, 300
// static boxes, 30 dynamic cones), and raw Bullet stepping the same bodies with the same
// four wheel ray casts in the same run, so the ratio shows what our layer adds (the
// wheels' tyre model, transform writes, trigger and contact reports).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

using namespace platform;

namespace {

// Both worlds advance by this same fixed step, 50 steps to a simulated second, so their costs per
// step can be compared directly.
constexpr float kStep = 0.02f;
constexpr int kStatic = 300;
constexpr int kCones = 30;

// Rows of 20, 6 m apart, ahead of the car's circle: i = 0 is at x -57, z 40, and i = 299 (column
// 19, row 14) at x 57, z 124. The centre at y 0.5 puts a 1 m box flush on the ground, whose top is
// y 0.
Vec3 staticBoxAt(int i) {
  return {-57.0f + (i % 20) * 6.0f, 0.5f, 40.0f + (i / 20) * 6.0f};
}
// Rows of ten, 4 m apart, behind the start: i = 29 (column 9, row 2) lands at x 16, z -33. Height
// 0.4 is half a cone's 0.8, so they start resting on the ground.
Vec3 coneAt(int i) {
  return {-20.0f + (i % 10) * 4.0f, 0.4f, -25.0f - (i / 10) * 4.0f};
}

// The level built from the platform's own components. RawLevel repeats its positions, sizes and
// masses by hand, so a change here needs the same change there or the ratio no longer compares
// like with like.
struct OurLevel {
  Engine engine;
  RigidBody* car = nullptr;
  std::vector<WheelCollider*> wheels;

  OurLevel() {
    Scene& s = engine.activeScene();
    SceneObject& ground = s.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {400, 1, 400};
    for (int i = 0; i < kStatic; ++i) {
      SceneObject& o = s.createObject("Wall");
      o.transform().setPosition(staticBoxAt(i));
      o.addComponent<BoxCollider>();
    }
    for (int i = 0; i < kCones; ++i) {
      SceneObject& o = s.createObject("Cone");
      o.transform().setPosition(coneAt(i));
      // Full edge lengths; RawLevel gives Bullet half of them (0.15, 0.4, 0.15).
      o.addComponent<BoxCollider>().size = {0.3f, 0.8f, 0.3f};
      o.addComponent<RigidBody>().mass = 2;
    }
    SceneObject& root = s.createObject("Car");
    root.transform().setPosition({0, 0.5f, 0});
    car = &root.addComponent<RigidBody>();
    car->mass = 1500;
    auto& shell = root.addComponent<BoxCollider>();
    shell.center = {0, 0.45f, 0};
    shell.size = {1.8f, 0.7f, 4.2f};
    const Vec3 mounts[4] = {
        {-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
    // The order of the mounts fixes the indices used below: wheels 0 and 1 are the front pair (z
    // 1.35), 2 and 3 the rear.
    for (const Vec3& m : mounts) {
      SceneObject& o = s.createObject("Wheel", &root);
      o.transform().setLocalPosition(m);
      auto& w = o.addComponent<WheelCollider>();
      w.radius = 0.35f;
      wheels.push_back(&w);
    }
    // With 2.7 m between the axles, 12 degrees of steering gives a radius of about 2.7 / tan 12° =
    // 12.7 m.
    wheels[0]->steerAngle = wheels[1]->steerAngle = 12;
    wheels[2]->motorTorque = wheels[3]->motorTorque = 150;
    car->drag = 0.1f;  // a steady 6 m/s on a 13 m circle, clear of walls and cones
    // 200 steps are 4 simulated seconds, run in the constructor and so outside the timed loops.
    for (int i = 0; i < 200; ++i) world().physicsStep(kStep);  // settle, get rolling
  }
  PhysicsWorld& world() { return PhysicsWorld::of(engine.activeScene()); }
};

struct RawLevel {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared after the four objects whose addresses it takes, since members are built in order of
  // declaration.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* car = nullptr;

  btRigidBody* add(btCollisionShape* shape, float mass, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    // In Bullet a mass of 0 means a static body, so the ground and walls keep zero inertia.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // There is no motion state, so the starting pose goes in through the construction info
    // instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  // Bullet's tick callback is a plain function pointer, hence a static method that gets its
  // RawLevel back from the world's user info.
  static void castWheels(btDynamicsWorld* w, btScalar) {
    auto* self = static_cast<RawLevel*>(w->getWorldUserInfo());
    const btTransform& t = self->car->getWorldTransform();
    const btVector3 mounts[4] = {
        {-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
    for (const btVector3& m : mounts) {
      // Each ray runs 0.65 m down the car's own up axis (basis column 1), so it tilts with the
      // body.
      btVector3 a = t * m, b = a - t.getBasis().getColumn(1) * 0.65f;
      btCollisionWorld::ClosestRayResultCallback cb(a, b);
      w->rayTest(a, b, cb);
      // Nothing uses the hit, so this keeps the compiler from dropping the ray cast.
      benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
  }

  RawLevel() {
    world.getPairCache();
    // Bullet then skips refreshing the bounding boxes of inactive bodies, the static walls among
    // them, on each step.
    world.setForceUpdateAllAabbs(false);
    // The final true makes it a pre-tick callback: the rays are cast before the bodies move.
    world.setInternalTickCallback(&RawLevel::castWheels, this, true);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)));
    add(shapes.back().get(), 0, {0, -0.5f, 0});
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (int i = 0; i < kStatic; ++i) {
      Vec3 p = staticBoxAt(i);
      // Shapes are shared and picked by the order they were pushed: 0 ground, 1 wall, 2 cone.
      add(shapes[1].get(), 0, {p.x, p.y, p.z});
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.15f, 0.4f, 0.15f)));
    for (int i = 0; i < kCones; ++i) {
      Vec3 p = coneAt(i);
      add(shapes[2].get(), 2, {p.x, p.y, p.z});
    }
    // A compound lets the shell sit 0.45 m above the body's origin, like the collider's centre in
    // OurLevel. It does not own its child, so the box stays in the shapes list too.
    auto compound = std::make_unique<btCompoundShape>();
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f)));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, 0)),
                            shapes.back().get());
    shapes.push_back(std::move(compound));
    car = add(shapes.back().get(), 1500, {0, 0.5f, 0});
    // Without wheels the body rests on its shell, awake like a driven car.
    car->setActivationState(DISABLE_DEACTIVATION);
    for (int i = 0; i < 200; ++i) world.stepSimulation(kStep, 1, kStep);
  }
};

void BM_OurWorldStep(benchmark::State& state) {
  OurLevel level;
  double wheelMicros = 0;
  for (auto _ : state) {
    level.world().physicsStep(kStep);
    // Summed over the steps and divided by their number below, so the counter shows the wheels'
    // mean share of one step.
    wheelMicros += level.world().lastWheelMicros();
  }
  state.counters["wheels_us"] =
      benchmark::Counter(wheelMicros / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OurWorldStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
  RawLevel level;
  for (auto _ : state) level.world.stepSimulation(kStep, 1, kStep);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// Both in one loop, alternating step by step, so machine noise hits them alike.
void BM_OursOverRaw(benchmark::State& state) {
  OurLevel ours;
  RawLevel raw;
  double tOurs = 0, tRaw = 0;
  for (auto _ : state) {
    // Three clock readings bound the two steps, the middle one ending ours and starting Bullet's,
    // so no time between them goes uncounted.
    auto a = std::chrono::steady_clock::now();
    ours.world().physicsStep(kStep);
    auto b = std::chrono::steady_clock::now();
    raw.world.stepSimulation(kStep, 1, kStep);
    auto c = std::chrono::steady_clock::now();
    tOurs += std::chrono::duration<double, std::micro>(b - a).count();
    tRaw += std::chrono::duration<double, std::micro>(c - b).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = tOurs / n;
  state.counters["raw_us"] = tRaw / n;
  // A ratio of the totals, not a mean of per-step ratios, so one odd step weighs little: 300 us
  // against 200 us in all gives 1.5.
  state.counters["ratio"] = tOurs / tRaw;
}
BENCHMARK(BM_OursOverRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
