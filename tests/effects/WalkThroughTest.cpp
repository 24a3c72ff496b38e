// The walk-through tools: the walker on a real character capsule over real colliders, and
// the smoothed mouse look.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/FPSWalkerEnhanced.h"
#include "effects/SmoothMouseLook.h"
#include "effects/WalkerSpawner.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "support/World.h"

using namespace platform;
using namespace carpark;

namespace {

// Runs the walker, the mouse look and the spawner with scripted input, the walkers over real
// colliders. The fixture registers an Input service with the engine; tests steer through its axis
// and button settings, then read public state such as moveDirection, grounded or playerControl.
// Time has to advance through the fixture's own frames(), which opens an input frame before each
// world frame.
class Walk : public ::testing::Test {
 protected:
  void SetUp() override { input = &world.engine().provide(std::make_unique<Input>()); }
  // The position is the box's centre: a slab of height 1 at y = -0.5 has its top at y = 0.
  SceneObject& ground(Vec3 at, Vec3 size, Vec3 euler = {}) {
    SceneObject& g = world.create("Ground");
    g.transform().setPosition(at);
    g.transform().setEulerAngles(euler);
    g.addComponent<BoxCollider>().size = size;
    return g;
  }
  FPSWalkerEnhanced& walker(Vec3 at) {
    SceneObject& o = world.create("Walker");
    o.transform().setPosition(at);
    o.addComponent<CharacterController>();
    return o.addComponent<FPSWalkerEnhanced>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      input->beginFrame(1.0f / 60.0f);
      world.frames(1);
    }
  }
  testsupport::World world;
  Input* input = nullptr;
};

TEST_F(Walk, BothAxesTogetherMoveAtTheDiagonalShareOfTheSpeed) {
  ground({0, -0.5f, 0}, {200, 1, 200});
  FPSWalkerEnhanced& w = walker({0, 1.05f, 0});
  frames(30);
  ASSERT_TRUE(w.grounded);
  input->setAxisOverride("Horizontal", 1);
  input->setAxisOverride("Vertical", 1);
  frames(2);
  // 6 * 0.7071 is about 4.24 on each axis, which together make 6 again. Without the limit each
  // axis gets the full 6, about 8.5 combined.
  EXPECT_NEAR(w.moveDirection.x, 6 * 0.7071f, 1e-3);
  EXPECT_NEAR(w.moveDirection.z, 6 * 0.7071f, 1e-3);
  w.limitDiagonalSpeed = false;
  frames(2);
  EXPECT_NEAR(w.moveDirection.x, 6.0f, 1e-3);
  const Vec3 before = w.transform().position();
  frames(60);
  EXPECT_GT(w.transform().position().z, before.z + 4);
}

TEST_F(Walk, ADeepFallIsReportedOnLandingAndAShallowOneIsNot) {
  struct Case {
    float height;
    int lines;
  };
  // The ledge's top is at the case's height, so the falls are 12 and 8 units; the walker's default
  // limit must lie between them.
  for (const Case c : {Case{12, 1}, Case{8, 0}}) {
    SCOPED_TRACE(c.height);
    ground({0, -0.5f, 0}, {50, 1, 50});
    // Standing on a ledge that goes away: the fall starts from the ledge.
    SceneObject& ledge = ground({0, c.height - 0.5f, 0}, {4, 1, 4});
    walker({0, c.height + 1.05f, 0});
    frames(20);
    world.scene().destroy(ledge);
    frames(180);
    EXPECT_EQ(world.log().count("Ouch! Fell "), c.lines);
    for (SceneObject* o : world.scene().roots()) world.scene().destroy(*o);
    frames(1);
    // Without this, the line logged by the 12 unit fall would still be counted in the 8 unit case.
    world.log().clear();
  }
}

TEST_F(Walk, TaggedGroundSlidesAndUntaggedGroundGivesControlBack) {
  SceneObject& slide = ground({0, -0.5f, 0}, {40, 1, 40});
  slide.setTag("Slide");
  FPSWalkerEnhanced& w = walker({0, 1.05f, 0});
  w.slideOnTaggedObjects = true;
  frames(10);
  EXPECT_FALSE(w.playerControl);  // on "Slide" ground
  // New ground without the tag: this step's hit decides, not the one before.
  world.scene().destroy(slide);
  ground({0, -0.5f, 0}, {40, 1, 40});
  // Overwrites what the walker remembers of the old slab, so control has to come back through what
  // the new slab reports.
  w.contactPoint = {0, -500, 0};
  w.hit = {};
  frames(10);
  EXPECT_TRUE(w.playerControl);
}

TEST_F(Walk, OnlyAGroundHitOfThisStepDecidesTheSlide) {
  SceneObject& tagged = ground({0, -0.5f, 0}, {4, 1, 4});
  tagged.setTag("Slide");
  const Collider* slide = tagged.getComponent<BoxCollider>();
  struct Case {
    bool groundHit, steep, overLimit, tagged;
    const Collider* ground;
    bool slides;
  };
  // The rows fit one rule: there must be a ground hit, and with it either a steep slope over the
  // limit, or the tagged flag and a ground collider. In the fifth row the collider's object
  // carries the tag but the flag is false, so the tag alone is not enough. The collider is listed
  // after the flags here but passed third.
  const Case cases[] = {
      {true, false, false, true, slide, true},
      {false, false, false, true, slide, false},  // last step's ground: no slide
      {true, true, true, false, nullptr, true},
      {false, true, true, false, nullptr, false},
      {true, true, false, false, slide, false},
      {true, false, false, true, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        FPSWalkerEnhanced::SlidesThisStep(c.groundHit, c.steep, c.ground, c.overLimit, c.tagged),
        c.slides);
}

TEST_F(Walk, MouseLookWithoutAParentTurnsItselfAndNeverDividesByZero) {
  SceneObject& o = world.create("Head");
  auto& look = o.addComponent<SmoothMouseLook>();
  look.axes = RotationAxes::MouseX;
  look.frameCounter = 1;  // every sample dropped at once
  frames(1);
  input->setMouseButton(1, true);
  input->setAxisOverride("Mouse X", 1);
  frames(3);
  // With no samples left the average must stay 0; dividing 0 by 0 would give NaN.
  EXPECT_TRUE(std::isfinite(look.rotAverageX));
  EXPECT_EQ(look.rotAverageX, 0.0f);
  look.frameCounter = 20;
  frames(3);
  EXPECT_GT(look.rotAverageX, 0.0f);
  EXPECT_GT(std::fabs(o.transform().eulerAngles().y), 1.0f);  // turned itself
  // Released: frozen; held again: resumes from the stored samples.
  input->setMouseButton(1, false);
  const float frozen = o.transform().eulerAngles().y;
  // Mouse X is still overridden to 1, so an unchanged yaw shows that the button gates the turning.
  frames(3);
  EXPECT_FLOAT_EQ(o.transform().eulerAngles().y, frozen);
}

TEST_F(Walk, ClampAngleKeepsTheSignOfTheRemainder) {
  EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(370, -360, 360), 10);
  // Whole turns are removed before the limits apply: -370 becomes -10, neither 350 nor the limit
  // of -360.
  EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(-370, -360, 360), -10);
  EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(100, -60, 60), 60);
}

TEST_F(Walk, TheSpawnerPutsAWalkerAtTheMainCameraAndTakesItsTag) {
  ground({0, -0.5f, 0}, {50, 1, 50});
  SceneObject& cam = world.create("SceneCamera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({3, 2, -4});
  Camera& original = cam.addComponent<Camera>();
  WalkerSpawner& spawner = WalkerSpawner::addTo(world.scene());
  frames(2);
  ASSERT_NE(spawner.walker(), nullptr);
  EXPECT_FALSE(original.enabled());
  Camera* main = Camera::main(world.scene());
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main, &original);
  EXPECT_NEAR(main->transform().position().x, 3, 0.05f);
  input->setAxisOverride("Vertical", 1);
  frames(60);
  // The walker starts near z = -4, so it has to cover about 2 units in one second of forward
  // input.
  EXPECT_GT(spawner.walker()->transform().position().z, -2.0f);
}

}  // namespace
