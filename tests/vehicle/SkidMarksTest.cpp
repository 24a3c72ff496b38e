/*
 * Follows tyre slip from the start and stop decision, through the marks and squeal of a sliding
 * car, to the strip of mesh a mark draws. The slide decision and the fade coordinates are tested
 * as bare functions, and the strip on a lone object without a car. The remaining tests load a flat
 * lot, let the car settle, then force its velocity frame by frame and watch the rear left wheel's
 * marker. Settling comes first, so that the landing on the springs is over before a slide is
 * provoked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/SkidMarks.h"
#include "vehicle/SkidMarksTrail.h"

using namespace vehicletest;
using carpark::SkidMarks;
using carpark::SkidMarksTrail;
using carpark::SlideStep;
using platform::SceneObject;
using platform::Vec3;

TEST(SlideStep, StartsAboveOnSlipEndsAtOffSlipAndHoldsBetween) {
  struct Row {
    float slip;
    bool sliding;
    SlideStep step;
  };
  // Both thresholds are probed at their edge: slip of exactly 0.07 does not start a slide, and
  // exactly 0.01 ends one. Slip of 0.05 lies between them, so the answer depends on whether the
  // wheel was already sliding, which stops a wavering slip from chopping one slide into many.
  const Row rows[] = {
      {0.07f, false, SlideStep::None},   {0.08f, false, SlideStep::Start},
      {0.2f, true, SlideStep::Continue}, {0.05f, true, SlideStep::Continue},
      {0.01f, true, SlideStep::End},     {0.05f, false, SlideStep::None},
      {0.0f, true, SlideStep::End},      {0.0f, false, SlideStep::None},
  };
  for (const Row& r : rows)
    EXPECT_EQ(carpark::slideStep(r.slip, r.sliding, 0.07f, 0.01f), r.step)
        << r.slip << (r.sliding ? " sliding" : " still");
}

namespace {

struct Options {
  std::string groundTag = "Road";
  bool roadFX = true;
  int maxMarks = 24;
};

// Flat ground and a car that cannot tip (rotation frozen), facing +z on four wheels, each
// with a skid marker. A test drives it by setting the body's velocity every frame.
void skidLot(platform::Scene& s, platform::Assets& assets, const Options& o) {
  SceneObject& ground = s.createObject("Ground");
  ground.setTag(o.groundTag);
  ground.transform().setPosition({0, -0.5f, 0});
  ground.transform().setLocalScale({400, 1, 400});
  ground.addComponent<platform::BoxCollider>();

  SceneObject& car = s.createObject("Car");
  car.setTag("Player");
  car.transform().setPosition({0, 0.05f, 0});
  auto& body = car.addComponent<platform::RigidBody>();
  body.mass = 1200;
  body.freezeRotation = true;
  auto& box = car.addComponent<platform::BoxCollider>();
  // The box's underside is 0.75 - 0.25 = 0.5 above the car's origin, so the body stays clear of
  // the ground and the wheels carry it.
  box.center = {0, 0.75f, 0};
  box.size = {1.7f, 0.5f, 4.0f};
  const char* names[4] = {"FL", "FR", "RL", "RR"};
  for (int i = 0; i < 4; ++i) {
    // Odd indices are the right side and the first two are the front, matching the order of names.
    const float x = i % 2 ? 0.8f : -0.8f, z = i < 2 ? 1.3f : -1.3f;
    SceneObject& w = s.createObject(std::string("Wheel") + names[i], &car);
    w.transform().setLocalPosition({x, 0.47f, z});
    auto& wheel = w.addComponent<platform::WheelCollider>();
    wheel.radius = 0.34f;
    wheel.suspensionDistance = 0.25f;
    wheel.suspensionSpring = 38000;
    wheel.suspensionDamper = 4200;
    SceneObject& marker = s.createObject(std::string("Skid") + names[i], &car);
    marker.transform().setLocalPosition({x, 0.02f, z});
    auto& squeal = marker.addComponent<platform::AudioSource>();
    squeal.clip = assets.get<platform::AudioClip>("Skid");
    squeal.loop = true;
    // Kept silent at load, so that a playing squeal in a test can only come from a slide.
    squeal.playOnAwake = false;
    auto& skid = marker.addComponent<SkidMarks>();
    skid.CorrespondingCollider = &wheel;
    skid.skidSound = &squeal;
    skid.skidMarkPrefab = {"skidmarks/SkidMark"};
    if (o.roadFX) skid.roadFX = {"skidmarks/RoadMark"};
    skid.maxMarks = o.maxMarks;
  }
}

class SkidMarksTest : public VehicleTest {
 protected:
  void load(const Options& o = {}) {
    auto* assets = engine().find<platform::Assets>();
    // The options go into the scene's name, so a test that loads two variants in turn gives each
    // its own name. The lambda holds its own copy of them.
    loadScene("SkidLot" + o.groundTag + std::to_string(o.roadFX) + std::to_string(o.maxMarks),
              [assets, o](platform::Scene& s) { skidLot(s, *assets, o); });
    car = scene().find("Car");
    body = car->getComponent<platform::RigidBody>();
    rear = scene().find("/Car/SkidRL")->getComponent<SkidMarks>();
    frames(60);  // settle on the springs
  }
  /// Frames with the body held at `v` (sideways is +x: a slide of every wheel).
  void drive(Vec3 v, int n) {
    // The velocity is set again before every frame because tyre friction would otherwise eat the
    // sideways speed and end the slide early.
    for (int i = 0; i < n; ++i) {
      body->setVelocity(v);
      frames(1);
    }
  }
  int objectsNamed(const std::string& name) {
    int n = 0;
    // An object waiting to be destroyed is still in the scene's list, so it is left out of the
    // count.
    for (auto& o : scene().objects())
      if (o->name() == name && !o->destroyPending()) ++n;
    return n;
  }

  SceneObject* car = nullptr;
  platform::RigidBody* body = nullptr;
  SkidMarks* rear = nullptr;
};

}  // namespace

TEST_F(SkidMarksTest, ASideSlideOnTheRoadDrawsBothMarksAndSquealsUntilItEnds) {
  load();
  drive({0, 0, 6}, 10);
  EXPECT_FALSE(rear->skiding) << "rolling straight is no slide";
  EXPECT_EQ(objectsNamed("skid"), 0);

  drive({6, 0, 6}, 40);  // 45 degrees of slip
  ASSERT_TRUE(rear->skiding);
  EXPECT_TRUE(rear->skidSound->isPlaying());
  ASSERT_TRUE(rear->skid);
  ASSERT_TRUE(rear->road);
  EXPECT_EQ(rear->skid->name(), "skid");
  EXPECT_EQ(rear->skid->parent(), nullptr) << "a continuing slide drags its mark loose";
  auto* trail = rear->skid->getComponent<SkidMarksTrail>();
  ASSERT_NE(trail, nullptr);
  // 40 frames at 60 Hz are 0.67 s, and at 8.5 m/s that is about 5.7 m; the bound of 4 leaves room
  // for the frames before the slide is noticed.
  EXPECT_GT(trail->length(), 4.0f) << "40 frames at 8.5 m/s";
  EXPECT_LT(Vec3::distance(trail->points().back(), rear->transform().position()), 0.05f)
      << "the trail ends under the wheel";
  EXPECT_NEAR(trail->points().front().y, 0.02f, 0.03f) << "the trail lies on the ground";
  EXPECT_EQ(objectsNamed("skid"), 4) << "one mark per wheel";
  EXPECT_EQ(objectsNamed("RoadMark"), 4);

  drive({0, 0, 6}, 30);
  EXPECT_FALSE(rear->skiding);
  EXPECT_FALSE(rear->skidSound->isPlaying());
  const Vec3 left = rear->skid->transform().position();
  // The car covers another 3 m here (0.5 s at 6 m/s), so a mark still attached to it would move
  // and fail both checks below.
  drive({0, 0, 6}, 30);
  EXPECT_EQ(rear->skid->transform().position(), left) << "the ended mark stays where it was";
  EXPECT_GT(Vec3::distance(rear->transform().position(), left), 2.0f);
}

TEST_F(SkidMarksTest, OffTheRoadOrWithoutARoadEffectOnlyTheMarkIsLaid) {
  // Each row removes one of the two conditions for a road mark: the first the ground's "Road" tag,
  // the second the road effect itself.
  for (Options o : {Options{"Grass", true, 24}, Options{"Road", false, 24}}) {
    load(o);
    drive({6, 0, 6}, 20);
    EXPECT_TRUE(rear->skiding) << o.groundTag << o.roadFX;
    EXPECT_TRUE(rear->skid) << o.groundTag << o.roadFX;
    EXPECT_FALSE(rear->road) << o.groundTag << o.roadFX;
    EXPECT_EQ(objectsNamed("RoadMark"), 0) << o.groundTag << o.roadFX;
  }
}

TEST_F(SkidMarksTest, AWheelInTheAirEndsTheSlide) {
  load();
  drive({6, 0, 6}, 20);
  ASSERT_TRUE(rear->skiding);
  car->transform().setPosition(car->transform().position() + Vec3(0, 3, 0));
  // The sideways speed is kept up, so only the lost ground contact can end the slide. Two frames
  // are 0.033 s, enough for at least one physics step and far too short to fall back 3 m.
  body->setVelocity({6, 0, 6});
  frames(2);
  EXPECT_FALSE(rear->CorrespondingCollider->isGrounded());
  EXPECT_FALSE(rear->skiding);
  EXPECT_FALSE(rear->skidSound->isPlaying());
}

TEST_F(SkidMarksTest, AOneFrameSlideLeavesItsMarkOnTheGround) {
  load();
  drive({0, 0, 6}, 5);
  drive({6, 0, 6}, 1);
  // The physics step of a 60 Hz frame comes every 1.2 frames: run until the slide shows.
  for (int i = 0; i < 3 && !rear->skiding; ++i) drive({6, 0, 6}, 1);
  ASSERT_TRUE(rear->skiding);
  ASSERT_TRUE(rear->skid);
  // Three frames hold at least two physics steps, so the wheel is seen rolling straight again. The
  // slide ends almost as soon as it began, and its mark must still be let go of where it lies.
  drive({0, 0, 6}, 3);
  ASSERT_FALSE(rear->skiding);
  EXPECT_EQ(rear->skid->parent(), nullptr) << "not left hanging on the wheel";
  const Vec3 left = rear->skid->transform().position();
  drive({0, 0, 6}, 60);
  EXPECT_EQ(rear->skid->transform().position(), left);
  EXPECT_LT(rear->skid->getComponent<SkidMarksTrail>()->length(), 1.0f);
}

TEST_F(SkidMarksTest, MarksPerWheelAreCappedOldestFirst) {
  Options o;
  o.maxMarks = 3;
  load(o);
  // A Ref tests false once its object is destroyed, which the check after the loop relies on; a
  // raw pointer would be left dangling.
  platform::Ref<SceneObject> first;
  for (int slide = 0; slide < 6; ++slide) {
    drive({6, 0, 6}, 10);
    if (slide == 0) first = rear->skid;
    drive({0, 0, 6}, 15);
  }
  EXPECT_LE(rear->markCount(), 3);
  EXPECT_FALSE(first) << "the oldest mark went first";
  EXPECT_TRUE(rear->skid) << "the newest stays";
  // Four wheels with three marks each. Both kinds are added together because they share the cap:
  // uncapped, six slides would lay up to twelve marks per wheel.
  EXPECT_LE(objectsNamed("skid") + objectsNamed("RoadMark"), 4 * 3);
}

TEST(SkidMarksTrail, FadeCoordinatesRampAtBothEnds) {
  struct Row {
    float along, length, fade, u;
  };
  // The first stretch of fade length maps to 0 to 0.25 and the last to 0.75 to 1. On a trail too
  // short for both, the fade shrinks to half the length: with length 1 it is 0.5, so the midpoint
  // gets 0.25. A trail of no length gets 0.5 instead of a division by zero.
  const Row rows[] = {
      {0, 10, 1, 0},     {0.5f, 10, 1, 0.125f}, {1, 10, 1, 0.25f}, {5, 10, 1, 0.5f},
      {9, 10, 1, 0.75f}, {10, 10, 1, 1},        {0, 1, 1, 0},      {0.5f, 1, 1, 0.25f},
      {1, 1, 1, 1},      {0, 0, 1, 0.5f},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(carpark::trailU(r.along, r.length, r.fade), r.u, 1e-5f)
        << r.along << " of " << r.length << " fade " << r.fade;
}

TEST(SkidMarksTrail, DrawsAStripFacingUpAndKeepsItsPointsCapped) {
  testsupport::World world;
  SceneObject& mark = world.create("Mark");
  mark.addComponent<platform::MeshRenderer>();
  auto& trail = mark.addComponent<SkidMarksTrail>();
  trail.maxPoints = 20;
  trail.minVertexDistance = 0.1f;
  // The mark travels 5 m in steps of half the minimum vertex distance. Points 0.1 apart would come
  // to about 50, well over the cap of 20.
  for (int i = 1; i <= 100; ++i) {
    mark.transform().setPosition({0.05f * i, 0, 0});
    world.frames(1);
  }
  ASSERT_EQ(trail.points().size(), 20u) << "the oldest points go";
  EXPECT_NEAR(trail.points().back().x, 5.0f, 1e-4f);
  ASSERT_TRUE(trail.mesh());
  const platform::Mesh& m = *trail.mesh();
  // Each point adds two vertices and each of the 19 gaps two triangles, so vertices 38 and 39 are
  // the pair at the head.
  EXPECT_EQ(m.triangleCount(), 2 * 19);
  EXPECT_EQ(m.vertices.size(), 40u);
  for (int t = 0; t < m.triangleCount(); ++t) {
    const Vec3 a = m.vertices[m.indices[3 * t]], b = m.vertices[m.indices[3 * t + 1]],
               c = m.vertices[m.indices[3 * t + 2]];
    EXPECT_GT(Vec3::cross(b - a, c - a).y, 0.0f) << "triangle " << t << " faces up";
  }
  // Moving along x, the strip spans z; vertices are in the mark's frame, so the head (at the
  // mark's own position) sits at the local origin.
  EXPECT_NEAR(std::fabs(m.vertices[38].z - m.vertices[39].z), trail.width, 1e-4f);
  EXPECT_NEAR(m.vertices[38].x, 0.0f, 1e-4f);
  EXPECT_EQ(mark.getComponent<platform::MeshRenderer>()->mesh, trail.mesh());

  const uint64_t version = m.version();
  world.frames(5);
  EXPECT_EQ(trail.mesh()->version(), version) << "a mark lying still is not rebuilt";
}
