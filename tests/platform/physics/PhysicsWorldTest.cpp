/*
 * Runs the physics engine through small simulated scenes and checks what comes out: contacts,
 * trigger events, sleep, drag, time scale, repeatable results, queries, a towing joint and the
 * character controller. Tests build their own World, fill it through the fixture's helpers or the
 * two below, and let time pass with frames() or seconds(). Recorder components collect contacts
 * and enter, stay and leave events while the world runs, and the checks read those logs together
 * with the bodies' state. A frame lasts 1/60 s and a physics step 1/50 s, so expected event counts
 * follow steps, not frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using namespace physicstest;

namespace {

/// A free box body (no gravity unless asked) of 1 m at `at`.
RigidBody& addBox(testsupport::World& w, const char* name, Vec3 at, float mass = 100,
                  bool gravity = false) {
  SceneObject& o = w.create(name);
  o.transform().setPosition(at);
  o.addComponent<BoxCollider>();
  auto& rb = o.addComponent<RigidBody>();
  rb.mass = mass;
  rb.useGravity = gravity;
  // With angular drag at zero, spin caused by a hit or a force is not damped by this setting, so
  // checks on rotation see the solver's own result.
  rb.angularDrag = 0;
  // The component belongs to the scene object, so the reference is good only while `w` and that
  // object live.
  return rb;
}

/// A 2 kg cone only 5 cm thick, standing across the driving line at `z`: thinner than a
/// fast body moves in one step.
SceneObject& addThinCone(testsupport::World& w, float z) {
  SceneObject& cone = w.create("Cone");
  // Half of the 0.8 m height as y puts the cone's base at y = 0, on top of the ground.
  cone.transform().setPosition({0, 0.4f, z});
  cone.addComponent<BoxCollider>().size = {0.3f, 0.8f, 0.05f};
  cone.addComponent<RigidBody>().mass = 2;
  return cone;
}

}  // namespace

TEST(PhysicsWorld, FastBodyHitsAThinConeOnce) {
  testsupport::World w;
  addGround(w);
  // A cone 5 cm thick and a 30 cm body at 25 m/s, which covers 50 cm a step: the cone
  // stands between two of the body's step positions (10.0 and 10.5), so only a swept test
  // sees the hit.
  SceneObject& cone = addThinCone(w, 10.27f);
  auto& coneLog = cone.addComponent<Recorder>();
  RigidBody& car = addBox(w, "Car", {0, 0.4f, 0}, 300);
  // At 30 cm deep the body's front face is at 10.15 when its centre is at 10.0, and its back face
  // at 10.35 when the centre is at 10.5. The cone fills 10.245 to 10.295, so neither step position
  // overlaps it. With addBox's 1 m cube both would, and the test would prove nothing about
  // sweeping.
  car.object().getComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
  auto& carLog = car.object().addComponent<Recorder>();
  car.setVelocity({0, 0, 25});
  w.seconds(1.0);
  std::vector<Contact> withCone;
  for (const Contact& c : carLog.contacts)
    if (c.otherObject == &cone) withCone.push_back(c);
  ASSERT_EQ(withCone.size(), 1u);
  // The cone hears the car once too (and the ground, as it tumbles).
  ASSERT_EQ(std::count_if(coneLog.contacts.begin(), coneLog.contacts.end(),
                          [&](const Contact& x) { return x.otherObject == &car.object(); }),
            1);
  const Contact& c = withCone[0];
  // Relative velocity is the listener's own less the other's: 25 - 0 for the car, 0 - 25 for the
  // cone. It has to be taken before the hit is solved, because the solver changes both velocities.
  EXPECT_NEAR(c.relativeVelocity.z, 25.0f, 1.5f);
  for (const Contact& x : coneLog.contacts) {
    if (x.otherObject == &car.object()) {
      EXPECT_NEAR(x.relativeVelocity.z, -25.0f, 1.5f);
    }
  }
  EXPECT_GT(cone.transform().position().z, 11.0f);  // knocked away, not passed through
}

TEST(PhysicsWorld, FastCarKnocksAThinConeAway) {
  testsupport::World w;
  addGround(w);
  SceneObject& cone = addThinCone(w, 20.27f);
  auto& coneLog = cone.addComponent<Recorder>();
  TestCar car = addCar(w);
  car.body->setVelocity({0, 0, 30});
  float thrown = 0;  // how fast the cone flew off, m/s
  // Sixty frames are one second, enough for 30 m/s to carry the car past the cone at 20.27. The
  // peak is kept frame by frame, since friction and later touches may slow the cone again before
  // the loop ends.
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    thrown = std::max(thrown, cone.getComponent<RigidBody>()->velocity().z);
  }
  // Knocked ahead by the nose, not passed through (the car may catch it up again later).
  EXPECT_GE(std::count_if(coneLog.contacts.begin(), coneLog.contacts.end(),
                          [&](const Contact& x) { return x.otherObject == car.root; }),
            1);
  // Half the car's speed: a cone that was merely brushed or passed through would stay well below
  // it.
  EXPECT_GT(thrown, 15.0f);
}

TEST(PhysicsWorld, ContactBeginsOncePerTouch) {
  testsupport::World w;
  addGround(w);
  RigidBody& box = addBox(w, "Box", {0, 3, 0}, 10, true);
  auto& log = box.object().addComponent<Recorder>();
  // Relies on addGround naming its object "Ground"; the ground needs its own recorder because each
  // side of a contact is told separately.
  auto& groundLog = w.scene().find("Ground")->addComponent<Recorder>();
  w.seconds(3.0);
  ASSERT_EQ(log.contacts.size(), 1u);  // resting on the ground does not repeat it
  EXPECT_EQ(groundLog.contacts.size(), 1u);
  // The ground has a collider but no rigid body, so a listener must expect a null otherBody here.
  EXPECT_EQ(log.contacts[0].otherBody, nullptr);
  // The normal points from the other collider towards the listener, so for a box lying on the
  // ground it is straight up.
  EXPECT_NEAR(log.contacts[0].normal.y, 1.0f, 1e-3f);
  // The centre drops from 3 m to 0.5 m, which gives sqrt(2 x 9.81 x 2.5), about 7.0 m/s downwards;
  // the bound of 6 leaves room for stepping.
  EXPECT_LT(log.contacts[0].relativeVelocity.y, -6.0f);  // fell about 2.5 m
}

TEST(PhysicsWorld, TriggerReportsEnterEveryStepInsideAndExit) {
  testsupport::World w;
  SceneObject& zone = w.create("Zone");
  zone.transform().setPosition({0, 0, 5});
  auto& volume = zone.addComponent<BoxCollider>();
  volume.size = {4, 4, 2};
  volume.isTrigger = true;
  auto& zoneLog = zone.addComponent<Recorder>();
  RigidBody& box = addBox(w, "Box", {0, 0, 0});
  auto& boxLog = box.object().addComponent<Recorder>();
  box.setVelocity({0, 0, 5});  // 3 m of overlap (2 m zone + 1 m box) takes 0.6 s
  auto& physics = PhysicsWorld::of(w.scene());
  int stepsInside = 0;
  // Two seconds in all. The zone spans z 4 to 6 and the box reaches 0.5 m each way, so they
  // overlap while the box's centre goes from 3.5 to 6.5, from 0.7 s to 1.3 s.
  for (int i = 0; i < 120; ++i) {
    // A 1/60 s frame may run no 1/50 s step at all, so the steps are counted from the world's own
    // counter instead of assuming one for each frame.
    const int64_t before = physics.stepCount();
    const int staysBefore = zoneLog.stays;
    w.frames(1);
    // Counts a frame only between entering and leaving, and only if it brought a stay. This tally
    // must equal the recorder's at the end, which shows that no step inside was skipped or
    // reported twice.
    if (zoneLog.enters == 1 && zoneLog.leaves == 0 && zoneLog.stays > staysBefore)
      stepsInside += static_cast<int>(physics.stepCount() - before);
  }
  EXPECT_EQ(zoneLog.enters, 1);
  EXPECT_EQ(zoneLog.leaves, 1);
  EXPECT_EQ(boxLog.enters, 1);
  EXPECT_EQ(boxLog.leaves, 1);
  // 0.6 s of overlap is 30 steps; the margin allows for the steps on which the box enters and
  // leaves.
  EXPECT_NEAR(zoneLog.stays, 29, 2);  // one per step while overlapping
  EXPECT_EQ(zoneLog.stays, boxLog.stays);
  EXPECT_EQ(zoneLog.stays, stepsInside);
  EXPECT_TRUE(boxLog.contacts.empty());        // a trigger never makes a contact
  EXPECT_NEAR(box.velocity().z, 5.0f, 1e-4f);  // and never pushes
}

TEST(PhysicsWorld, TriggerReportsLeavingWhenTheColliderGoes) {
  testsupport::World w;
  SceneObject& zone = w.create("Zone");
  auto& volume = zone.addComponent<BoxCollider>();
  volume.size = {4, 4, 4};
  volume.isTrigger = true;
  auto& zoneLog = zone.addComponent<Recorder>();
  RigidBody& box = addBox(w, "Box", {0, 0, 0});
  w.frames(3);
  ASSERT_EQ(zoneLog.enters, 1);
  // Switching the object off must report the leave at once: the next check comes before any frame
  // has run. The frames after it show that the same leave is not reported again.
  box.object().setActive(false);
  EXPECT_EQ(zoneLog.leaves, 1);
  w.frames(3);
  EXPECT_EQ(zoneLog.leaves, 1);
  // Coming back counts as a new entry, although the box never moved.
  box.object().setActive(true);
  w.frames(3);
  EXPECT_EQ(zoneLog.enters, 2);
  // Resizing the volume keeps what is still inside it inside.
  volume.size = {3, 3, 3};
  // The new size is put to use by rebuilding the shape. The pair has to survive that rebuild, or
  // the box would be reported as leaving and entering again.
  volume.rebuildShape();
  w.frames(3);
  EXPECT_EQ(zoneLog.enters, 2);
  EXPECT_EQ(zoneLog.leaves, 1);
  // Shifts the 3 m volume to x 8.5 to 11.5 while the box ends at 0.5. The zone's object stays put,
  // so only the collider's own centre can cause this leave.
  volume.center = {10, 0, 0};
  volume.rebuildShape();
  w.frames(3);
  EXPECT_EQ(zoneLog.leaves, 2);
}

TEST(PhysicsWorld, ChildTriggerOfACarReportsItself) {
  testsupport::World w;
  addGround(w);
  SceneObject& bay = w.create("Bay");
  bay.transform().setPosition({0, 0.5f, 0});
  auto& v = bay.addComponent<BoxCollider>();
  v.size = {6, 1, 8};
  v.isTrigger = true;
  auto& bayLog = bay.addComponent<Recorder>();
  TestCar car = addCar(w, {0, 0, 0});
  SceneObject& front = w.create("FrontMarker", car.root);
  front.setTag("Front");
  front.transform().setLocalPosition({0, 0.5f, 2.0f});
  auto& marker = front.addComponent<BoxCollider>();
  marker.size = {0.2f, 0.2f, 0.2f};
  marker.isTrigger = true;
  auto& carLog = car.root->addComponent<Recorder>();
  w.frames(4);
  // The bay hears the car's shell and its marker; the car's object hears both too.
  EXPECT_EQ(bayLog.enters, 2);
  // A third entry here would mean that the marker also reports its own car's shell; colliders of
  // one body are not to trigger each other.
  EXPECT_EQ(carLog.enters, 2);
  EXPECT_NE(std::find(bayLog.log.begin(), bayLog.log.end(), "enter FrontMarker"), bayLog.log.end());
  // The marker has no body of its own and belongs to the one on its parent, which is how its
  // events reach the recorder on the car's root.
  EXPECT_EQ(marker.attachedRigidbody(), car.body);
}

TEST(PhysicsWorld, FrozenCarStaysInsideItsZone) {
  testsupport::World w;
  addGround(w);
  SceneObject& bay = w.create("Bay");
  bay.transform().setPosition({0, 0.5f, 0});
  auto& v = bay.addComponent<BoxCollider>();
  v.size = {6, 1, 8};
  v.isTrigger = true;
  auto& bayLog = bay.addComponent<Recorder>();
  TestCar car = addCar(w);
  w.frames(5);
  ASSERT_EQ(bayLog.enters, 1);
  // Turns the body kinematic in the middle of an overlap. The pair must carry on, not end and
  // start afresh under the new kind of body.
  car.body->isKinematic = true;
  const int stays = bayLog.stays;
  w.seconds(1.0);
  EXPECT_EQ(bayLog.leaves, 0);
  EXPECT_EQ(bayLog.enters, 1);
  // One second holds 50 steps; one is allowed for where the frames fall against them.
  EXPECT_GE(bayLog.stays - stays, 49);
}

// Sets a flag while anything is inside and clears it when something leaves, as a bay's
// corner volume does.
class CornerFlag : public Component {
 public:
  bool inside = false;
  // Every stay sets the flag again, so after a step in which one collider leaves and another
  // stays, the flag shows which callback came last.
  void onInside(Collider&) override { inside = true; }
  void onLeave(Collider&) override { inside = false; }
};

TEST(PhysicsWorld, LeavingIsReportedBeforeStaying) {
  testsupport::World w;
  SceneObject& zone = w.create("Zone");
  auto& v = zone.addComponent<BoxCollider>();
  v.size = {4, 4, 4};
  v.isTrigger = true;
  auto& flag = zone.addComponent<CornerFlag>();
  SceneObject& car = w.create("Car");
  auto& body = car.addComponent<RigidBody>();
  body.useGravity = false;
  // Two 1 m parts, 1.5 m apart, on one body. The zone ends at x = 2, so the outer part is clear of
  // it at body x = 1.0 and the inner one at 2.5.
  for (float x : {0.0f, 1.5f}) {
    SceneObject& part = w.create("Part", &car);
    part.transform().setLocalPosition({x, 0, 0});
    part.addComponent<BoxCollider>();
  }
  // 2 m/s over the 1.5 s of the loop moves the body 3 m, enough for both parts to leave.
  body.setVelocity({2, 0, 0});
  int checked = 0;
  for (int i = 0; i < 90; ++i) {
    w.frames(1);
    const float x = body.position().x;
    // The window brackets x = 1.0 on purpose. In that step the outer part leaves while the inner
    // one stays, and if the leave came last the flag would end up false with a part still inside.
    if (x > 0.5f && x < 2.3f) {  // the inner part is in; the outer one leaves at 1.0
      EXPECT_TRUE(flag.inside) << x;
      ++checked;
    }
  }
  // Makes sure the checks above really ran: 1.8 m at 2 m/s is about 54 frames.
  EXPECT_GT(checked, 20);
  EXPECT_FALSE(flag.inside);
}

TEST(PhysicsWorld, ABodyAsleepInAZoneStillReportsStaying) {
  testsupport::World w;
  addGround(w);
  SceneObject& zone = w.create("Zone");
  auto& v = zone.addComponent<BoxCollider>();
  // Spans y -1 to 1 and so holds the resting box, which fills 0 to 1. It also cuts into the
  // ground, which must not add an entry of its own.
  v.size = {4, 2, 4};
  v.isTrigger = true;
  auto& zoneLog = zone.addComponent<Recorder>();
  RigidBody& box = addBox(w, "Box", {0, 0.5f, 0}, 10, true);
  w.seconds(5.0);
  EXPECT_TRUE(box.isSleeping());
  EXPECT_EQ(zoneLog.enters, 1);
  EXPECT_EQ(zoneLog.leaves, 0);
  // Five seconds are 250 steps. Most of them pass with the body asleep, so stays cannot depend on
  // the body being simulated.
  EXPECT_GE(zoneLog.stays, 245);
}

TEST(PhysicsWorld, TriggerOnACarMeetsAStaticTrigger) {
  testsupport::World w;
  addGround(w);
  SceneObject& hitch = w.create("Hitch");
  hitch.transform().setPosition({0, 1, -3.2f});
  auto& zone = hitch.addComponent<BoxCollider>();
  zone.size = {0.5f, 0.5f, 0.5f};
  zone.isTrigger = true;
  auto& hitchLog = hitch.addComponent<Recorder>();
  TestCar car = addCar(w);
  SceneObject& point = w.create("Connect_Trigger", car.root);
  point.transform().setLocalPosition({0, 0.5f, -2.6f});  // sticks out behind the shell
  auto& probe = point.addComponent<BoxCollider>();
  probe.size = {0.3f, 0.3f, 0.3f};
  probe.isTrigger = true;
  w.frames(3);
  EXPECT_EQ(hitchLog.enters, 0);
  // The probe's rear face is at -2.75 and the hitch's front face at -2.95, 0.2 m apart. At 2 m/s
  // the gap closes in 0.1 s, and after 0.3 s the probe has not yet run out at the far side.
  car.body->setVelocity({0, 0, -2});
  w.seconds(0.3);
  ASSERT_EQ(hitchLog.enters, 1);
  EXPECT_EQ(hitchLog.log[0], "enter Connect_Trigger");
}

TEST(PhysicsWorld, HugeDragStopsDead) {
  // Values that break a plain v x (1 - drag x dt): with 1e19 and a step of 0.02 s the factor is
  // about -2e17, and infinity soon leads to NaN.
  for (float drag : {1e19f, INFINITY}) {
    testsupport::World w;
    addGround(w);
    TestCar car = addCar(w);
    car.body->setVelocity({0, 0, 20});
    w.seconds(0.5);
    car.body->drag = drag;
    car.body->angularDrag = drag;
    w.frames(2);
    // Taken after two frames, which hold at least one step, so the drag has already acted. What is
    // measured is drift after the stop, not the stopping distance.
    const Vec3 stop = car.position();
    w.seconds(2.0);
    EXPECT_TRUE(finite(car.position()));
    EXPECT_TRUE(finite(car.body->velocity()));
    EXPECT_LT(car.speed(), 1e-3f);
    EXPECT_LT(Vec3::distance(stop, car.position()), 0.01f);
  }
}

TEST(PhysicsWorld, BadDragIsNoDrag) {
  testsupport::World w;
  RigidBody& box = addBox(w, "Box", {0, 0, 0});
  // A single multiplication by NaN would spread to the velocity and from there to the position.
  box.drag = NAN;
  box.setVelocity({1, 0, 0});
  w.seconds(1.0);
  EXPECT_NEAR(box.velocity().x, 1.0f, 1e-5f);
  // Taken at face value, -5 would speed the box up by a tenth each step: 1.1 to the power of 50 is
  // about 117 times after one second.
  box.drag = -5;
  w.seconds(1.0);
  EXPECT_NEAR(box.velocity().x, 1.0f, 1e-5f);
}

TEST(PhysicsWorld, TimeScaleZeroFreezesTheWorld) {
  testsupport::World w;
  addGround(w);
  RigidBody& box = addBox(w, "Box", {0, 5, 0}, 10, true);
  w.seconds(0.3);
  const Vec3 at = box.object().transform().position();
  auto& physics = PhysicsWorld::of(w.scene());
  const int64_t steps = physics.stepCount();
  w.engine().time().setTimeScale(0);
  // Frames still run, but they bring no scaled time and therefore no steps. That is why the
  // position is compared exactly and not within a tolerance.
  w.seconds(2.0);
  EXPECT_EQ(physics.stepCount(), steps);
  EXPECT_EQ(box.object().transform().position(), at);
  w.engine().time().setTimeScale(1);
  // The fall to the ground takes almost a second, so after 0.6 s of running time the box is still
  // dropping and has to be lower.
  w.seconds(0.3);
  EXPECT_LT(box.object().transform().position().y, at.y);
}

TEST(PhysicsWorld, SameInputsGiveIdenticalPoses) {
  auto run = [] {
    testsupport::World w;
    addGround(w);
    for (int i = 0; i < 10; ++i) {
      SceneObject& cone = w.create("Cone");
      // Three lanes at x -0.7, 0 and 0.7, with the cones 1 m apart from z = 8 to 17, so that the
      // car runs into several of them.
      cone.transform().setPosition({(i % 3) * 0.7f - 0.7f, 0.4f, 8.0f + i});
      cone.addComponent<BoxCollider>().size = {0.3f, 0.8f, 0.3f};
      cone.addComponent<RigidBody>().mass = 3;
    }
    TestCar car = addCar(w);
    std::vector<Vec3> poses;
    for (int f = 0; f < 300; ++f) {
      // Throttle for two seconds, steering after frame 150 and brakes after frame 200, so that
      // drive, steering, braking and collisions all feed into the final poses.
      car.setMotor(f < 120 ? 900.0f : 0.0f);
      car.setSteer(f > 150 ? 15.0f : 0.0f);
      car.setBrake(f > 200 ? 800.0f : 0.0f);
      w.frames(1);
    }
    for (SceneObject* o : w.scene().roots()) poses.push_back(o->transform().position());
    return poses;
  };
  const auto a = run();
  const auto b = run();
  ASSERT_EQ(a.size(), b.size());
  // Exact equality is meant: a result that hung on memory addresses, container order or an unset
  // value would often differ only in the last digits.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST(PhysicsWorld, EachSceneLoadStartsAFreshWorld) {
  testsupport::World w;
  w.engine().registerScene("Drop", [](Scene& s) {
    SceneObject& g = s.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().size = {50, 1, 50};
    for (int i = 0; i < 5; ++i) {
      SceneObject& o = s.createObject("Box");
      o.transform().setPosition({i * 0.3f, 1.0f + i * 1.1f, 0});
      // Tilting each box by 10 degrees more than the last makes the pile tumble, so the result
      // depends on many contacts and anything carried over from the first load would show.
      o.transform().setRotation(Quat::euler(10.0f * i, 5, 0));
      o.addComponent<BoxCollider>();
      o.addComponent<RigidBody>().mass = 5;
    }
  });
  auto run = [&] {
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
    // returns a vector.
    EXPECT_TRUE(w.engine().loadSceneNow("Drop"));
    w.seconds(3.0);
    std::vector<Vec3> out;
    for (SceneObject* o : w.scene().roots()) out.push_back(o->transform().position());
    return out;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
}

TEST(PhysicsWorld, InterpolationBlendsBetweenSteps) {
  testsupport::World w;
  RigidBody& box = addBox(w, "Box", {0, 0, 0});
  box.interpolate = true;
  box.setVelocity({1, 0, 0});
  std::vector<float> xs;
  for (int i = 0; i < 30; ++i) {
    w.frames(1);
    xs.push_back(box.object().transform().position().x);
  }
  // Frames of 1/60 s over steps of 1/50 s: drawn positions still advance every frame.
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]);
  // Drawn positions lie between the last two steps and so trail the simulated one by up to a step,
  // 2 cm at 1 m/s; they never run ahead.
  EXPECT_LE(xs.back(), box.position().x);
}

TEST(PhysicsWorld, MovingTheTransformTeleportsAndKinematicFollows) {
  testsupport::World w;
  RigidBody& box = addBox(w, "Box", {0, 0, 0});
  box.setVelocity({1, 0, 0});
  w.frames(3);
  // A write to the transform from outside moves the body but keeps its velocity. It travels on
  // from 50 by 1 m/s over three frames, about 0.05 m, which the tolerance covers.
  box.object().transform().setPosition({50, 0, 0});
  w.frames(3);
  EXPECT_NEAR(box.position().x, 50.0f, 0.1f);
  EXPECT_NEAR(box.velocity().x, 1.0f, 1e-4f);

  box.setKinematic(true);
  w.frames(2);
  EXPECT_EQ(box.velocity(), Vec3{});
  const Vec3 held = box.object().transform().position();
  w.frames(10);
  EXPECT_EQ(box.object().transform().position(), held);
  // A kinematic body takes over the transform's place as it is and does not drift on from there,
  // hence the much tighter tolerance.
  box.object().transform().setPosition({60, 0, 0});
  w.frames(2);
  EXPECT_NEAR(box.position().x, 60.0f, 1e-4f);
}

TEST(PhysicsWorld, CentreOfMassAndFrozenRotation) {
  testsupport::World w;
  RigidBody& box = addBox(w, "Box", {0, 0, 0});
  box.setCenterOfMass({0, -0.5f, 0});
  w.frames(2);
  EXPECT_NEAR(box.worldCenterOfMass().y, -0.5f, 1e-4f);
  EXPECT_NEAR(box.object().transform().position().y, 0.0f, 1e-4f);  // the origin stays
  box.freezeRotation = true;
  w.frames(1);
  // 1000 N s on 100 kg should give about 10 m/s along z. Applied 1 m to the side it would also
  // spin the box, which the freeze has to suppress completely.
  box.addForceAtPosition({0, 0, 1000}, {1, 0, 0}, ForceMode::Impulse);
  w.frames(5);
  EXPECT_EQ(box.angularVelocity(), Vec3{});
  EXPECT_GT(box.velocity().z, 5.0f);
}

TEST(PhysicsQueries, RaysHitTheNearestSolidOnTheAskedLayers) {
  testsupport::World w;
  SceneObject& near = w.create("Near");
  near.transform().setPosition({0, 0, 5});
  near.setLayer(3);
  near.addComponent<BoxCollider>();
  SceneObject& far = w.create("Far");
  far.transform().setPosition({0, 0, 10});
  far.addComponent<SphereCollider>();
  SceneObject& zone = w.create("Zone");
  zone.transform().setPosition({0, 0, 2});
  zone.addComponent<BoxCollider>().isTrigger = true;

  RaycastHit hit;
  // The direction is deliberately not of unit length. Distances are still in metres: the near face
  // is 4.5 away, where an unnormalised ray would say 2.25. The trigger at z = 2 lies in the way
  // and must not count.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
  EXPECT_EQ(&hit.collider->object(), &near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // All layers but 3, so the ray passes the near box and meets the sphere's surface at 10 - 0.5.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit, ~(1u << 3)));
  EXPECT_EQ(&hit.collider->object(), &far);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, 100));  // no direction
  EXPECT_TRUE(Physics::linecast({0, 0, 0}, {0, 0, 20}));
  EXPECT_FALSE(Physics::linecast({0, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(Physics::linecast({3, 0, 0}, {3, 0, 20}));
}

TEST(PhysicsQueries, IgnoredLayersDoNotCollide) {
  testsupport::World w;
  addGround(w);
  RigidBody& box = addBox(w, "Box", {0, 1, 0}, 10, true);
  box.object().setLayer(5);
  Physics::ignoreLayerCollision(0, 5);
  w.seconds(1.0);
  // One second of free fall is about 4.9 m; had the layers still collided, the box would rest at y
  // = 0.5.
  EXPECT_LT(box.position().y, -1.0f);  // fell through the ground
}

TEST(ConfigurableJoint, TowsATrailer) {
  testsupport::World w;
  addGround(w);
  TestCar car = addCar(w);
  // A trailer: a box body on two wheels, hitched 3 m behind the car's rear axle.
  SceneObject& trailer = w.create("Trailer");
  trailer.transform().setPosition({0, 0.5f, -5.0f});
  auto& bed = trailer.addComponent<BoxCollider>();
  bed.center = {0, 0.4f, 0};
  bed.size = {1.6f, 0.5f, 2.5f};
  auto& body = trailer.addComponent<RigidBody>();
  body.mass = 400;
  // The centre of mass lies 0.6 m ahead of the axle, so some of the trailer's weight bears on the
  // hitch and the joint has a vertical load to hold too.
  body.setCenterOfMass({0, 0, 0.3f});
  for (float x : {-0.7f, 0.7f}) {
    SceneObject& o = w.create("TrailerWheel", &trailer);
    o.transform().setLocalPosition({x, 0, -0.3f});
    auto& wc = o.addComponent<WheelCollider>();
    wc.radius = 0.35f;
  }
  auto& hitch = trailer.addComponent<ConfigurableJoint>();
  hitch.anchor = {0, 0.3f, 2.5f};  // 2.5 m ahead of the trailer: just behind the car
  // Locking all three directions pins the anchor to the car, while the turn about y stays free up
  // to the limit, so the trailer can swing in a bend.
  hitch.xMotion = hitch.yMotion = hitch.zMotion = JointMotion::Locked;
  hitch.angularYMotion = JointMotion::Limited;
  hitch.angularYLimit = 80;
  // Lets car and trailer settle on their springs first, so the joint connects them at their
  // resting heights.
  w.seconds(0.5);
  hitch.setConnectedBody(car.body);
  trailer.setParent(car.root);
  // Expressed in the car's own space, so the later comparison measures only how far the joint gave
  // way, whatever way the car has gone.
  const Vec3 anchorOnCar =
      car.root->transform().inverseTransformPoint(trailer.transform().transformPoint(hitch.anchor));
  car.setMotor(800);
  w.seconds(4.0);
  car.setMotor(0);
  car.setSteer(20);
  w.seconds(3.0);
  EXPECT_GT(car.position().z, 10.0f);
  // The hitch held: the trailer's anchor is still at the same point behind the car.
  const Vec3 anchorNow =
      car.root->transform().inverseTransformPoint(trailer.transform().transformPoint(hitch.anchor));
  EXPECT_LT(Vec3::distance(anchorNow, anchorOnCar), 0.02f);
  EXPECT_TRUE(finite(body.position()));
}

TEST(CharacterController, WalksStopsAtWallsAndStandsOnGround) {
  testsupport::World w;
  addGround(w);
  SceneObject& wall = w.create("Wall");
  wall.transform().setPosition({0, 1, 3});
  wall.addComponent<BoxCollider>().size = {10, 2, 0.5f};
  SceneObject& walker = w.create("Walker");
  walker.transform().setPosition({0, 1.5f, 0});
  auto& cc = walker.addComponent<CharacterController>();
  int touches = 0;
  cc.onControllerHit = [&](const ControllerHit& h) {
    ++touches;
    EXPECT_NE(h.collider, nullptr);
  };
  w.frames(1);
  uint32_t flags = cc.move({0, -1, 0});
  EXPECT_TRUE(flags & kCollidedBelow);
  // The full metre would end at y = 0.5. The ground stops the walker at about 1.0, as its lowest
  // point is 1 m below its position.
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 0.1f);
  // Asks for 6 m in all, more than the way to the wall. The small downward part presses the walker
  // to the ground in each move, so it still counts as grounded.
  for (int i = 0; i < 20; ++i) flags = cc.move({0, -0.1f, 0.3f});
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_LT(walker.transform().position().z, 2.75f - 0.5f + 0.01f);  // wall face minus radius
  EXPECT_GT(touches, 0);
}

TEST(CharacterController, ClimbsStepsButNotSteepSlopes) {
  testsupport::World w;
  addGround(w);
  SceneObject& stair = w.create("Stair");
  stair.transform().setPosition({0, 0.1f, 3});
  stair.addComponent<BoxCollider>().size = {4, 0.2f, 2};
  SceneObject& ramp = w.create("Ramp");
  ramp.transform().setRotation(Quat::euler(-60, 0, 0));
  ramp.transform().setPosition({10, 0, 3});
  ramp.addComponent<BoxCollider>().size = {4, 0.2f, 6};
  SceneObject& walker = w.create("Walker");
  walker.transform().setPosition({0, 1.0f, 0});
  auto& cc = walker.addComponent<CharacterController>();
  for (int i = 0; i < 40; ++i) cc.move({0, -0.1f, 0.1f});
  EXPECT_GT(walker.transform().position().z, 3.0f);  // onto the 20 cm step
  // The stair's top at 0.2 plus the 1 m from the walker's position down to its feet.
  EXPECT_NEAR(walker.transform().position().y, 1.2f, 0.1f);
  walker.transform().setPosition({10, 1.0f, 0});
  for (int i = 0; i < 60; ++i) cc.move({0, -0.1f, 0.1f});
  // The ramp's upper end is at about 3 x sin 60, or 2.6 m, so a walker that had climbed it would
  // stand far above this bound.
  EXPECT_LT(walker.transform().position().y, 1.6f);  // 60 degrees is over the 45 limit
}
