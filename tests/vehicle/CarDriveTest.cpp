/*
 * Drives the car templates through simulated physics and checks how they behave. A test loads a
 * scene built in code, lets the car settle for some frames, gives the controls through Move and
 * steps on, then reads back position, speed, gear, lights, sound or trigger contacts. One Move
 * call is expected to hold over the frames that follow, so most tests call it only when the pedals
 * change. Waiting loops have a frame limit, so a car that never gets there fails the test instead
 * of hanging it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

using namespace vehicletest;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Flat ground with the first car template at the origin facing +z; `wall` adds a wall
// across the way at z = 40.
void lot(platform::Scene& s, bool wall, const std::string& car = "cars/Car0") {
  SceneObject& ground = s.createObject("Ground");
  // The slab is centred half its thickness below zero, so for a box of side 1 the top lies at y =
  // 0 and the ground runs from z = -100 to 300.
  ground.transform().setPosition({0, -0.5f, 100});
  ground.transform().setLocalScale({100, 1, 400});
  ground.addComponent<platform::BoxCollider>();
  if (wall) {
    SceneObject& w = s.createObject("Wall");
    w.transform().setPosition({0, 1.5f, 40});
    w.transform().setLocalScale({20, 3, 1});
    w.addComponent<platform::BoxCollider>();
  }
  // The car starts 5 cm up and drops onto its wheels, which is why tests step some frames before
  // they measure or drive.
  platform::instantiateTemplate(s, platform::TemplateRef{car}, nullptr, {0, 0.05f, 0},
                                platform::Quat::identity());
}

}  // namespace

class CarDriveTest : public VehicleTest {
 protected:
  // Loads a fresh lot and returns the car's controller with control switched on. A reference from
  // an earlier call belongs to the earlier scene, so take a new one after each load.
  carpark::VehicleController2017& drive(bool wall = false, const std::string& car = "cars/Car0") {
    // The name differs for each mix of wall and car, such as "WallLotcars/Car0". The lambda holds
    // copies, so it does not depend on this call's arguments staying alive.
    loadScene((wall ? "WallLot" : "Lot") + car,
              [wall, car](platform::Scene& s) { lot(s, wall, car); });
    auto* c = scene().findComponent<carpark::VehicleController2017>();
    EXPECT_NE(c, nullptr);
    c->canControll = true;
    return *c;
  }
  // Looks the car up by tag on each call, so it follows scene reloads; a scene with a car must be
  // loaded first.
  SceneObject& car() { return *scene().findWithTag("Player"); }
};

TEST_F(CarDriveTest, ParkedCarSettlesAndStaysPut) {
  auto& c = drive();
  frames(60);
  // The reference position is taken after a second of settling, so the drop itself does not count
  // as drift.
  const Vec3 settled = car().transform().position();
  frames(300);
  EXPECT_LT(Vec3::distance(car().transform().position(), settled), 0.01f);
  EXPECT_LT(c.currentSpeed, 0.05f);
  EXPECT_GT(car().transform().up().y, 0.999f) << "the car sits level";
}

TEST_F(CarDriveTest, FullThrottlePassesThirtyAndShifts) {
  for (const char* name : {"cars/Car0", "cars/Car1", "cars/Car2"}) {
    auto& c = drive(false, name);
    frames(30);
    c.Move(1, 0, false);
    int frame = 0;
    // Gears count from 0, so the loop ends at the first upshift. Its limit is twice the 300 frames
    // allowed below, so a slow car still reports how long it really took.
    for (; frame < 600 && c.currentGear < 1; ++frame) frames(1);
    EXPECT_GE(c.currentGear, 1) << name << " after " << frame << " frames at " << c.currentSpeed
                                << " mph";
    EXPECT_LT(frame, 300) << name << " takes no more than 5 s to 30 mph";
    EXPECT_GT(c.currentSpeed, 30) << name;
    EXPECT_LT(std::fabs(car().transform().position().x), 1.0f) << name << " runs straight";
    // The throttle is still held from the Move above.
    frames(300);
    EXPECT_GT(c.currentSpeed, 45) << name << " keeps pulling in the higher gears";
  }
}

TEST_F(CarDriveTest, ReversePedalStopsThenBacksUp) {
  auto& c = drive();
  frames(30);
  c.Move(1, 0, false);
  for (int i = 0; i < 600 && c.currentSpeed < 30; ++i) frames(1);
  c.Move(-1, 0, false);
  // Measured as the pedal goes over, so the distance checked below covers the braking alone and
  // not the run-up.
  const float startZ = car().transform().position().z;
  int frame = 0;
  // The same pedal first brakes and then reverses; the reversing flag marks the change from one to
  // the other.
  for (; frame < 600 && !c.reversing; ++frame) frames(1);
  EXPECT_TRUE(c.reversing);
  EXPECT_LT(car().transform().position().z - startZ, 40.0f) << "stops from 30 mph in under 40 m";
  // Two more seconds show that reverse is kept, with the gear at 0 and the reversing light on.
  frames(120);
  EXPECT_TRUE(c.reversing);
  EXPECT_EQ(c.currentGear, 0);
  EXPECT_EQ(c.reverseLights[0]->intensity, 1);
}

TEST_F(CarDriveTest, SteeringTurnsTheCar) {
  auto& c = drive();
  frames(30);
  c.Move(1, 1, false);
  frames(180);
  EXPECT_GT(car().transform().position().x, 2.0f) << "steer 1 turns right";
}

TEST_F(CarDriveTest, HittingAWallPlaysTheCrashSound) {
  auto& c = drive(/*wall=*/true);
  auto* crash = c.object().getComponent<carpark::VehicleAudio2017>()->crashSound.get();
  ASSERT_NE(crash, nullptr);
  frames(30);
  c.Move(1, 0, false);
  bool played = false;
  // The sound is polled after each frame, since a short one could be over before a single check at
  // the end.
  for (int i = 0; i < 900 && !played; ++i) {
    frames(1);
    played = crash->isPlaying();
  }
  EXPECT_TRUE(played);
  EXPECT_LT(car().transform().position().z, 40.0f) << "the wall stops the car";
}

TEST_F(CarDriveTest, TheSameDriveTwiceEndsInTheSamePlace) {
  // Through a row of cones and back out of it: contacts, wheels, gearbox and routines all
  // take part, and a reload must rebuild the world rather than carry anything over.
  auto run = [this] {
    loadScene("Cones", [](platform::Scene& s) {
      lot(s, false);
      for (int i = 0; i < 6; ++i) {
        SceneObject& cone = s.createObject("Cone" + std::to_string(i));
        // Each cone stands 4 m further on and 0.3 m more to the side: cone 0 at (0, 15), cone 5 at
        // (1.5, 35) in x and z. The box is centred at half its height, so the cone's origin is at
        // its foot.
        cone.transform().setPosition({0.3f * static_cast<float>(i), 0, 15.0f + 4.0f * i});
        cone.addComponent<platform::RigidBody>().mass = 2.5f;
        auto& box = cone.addComponent<platform::BoxCollider>();
        box.center = {0, 0.37f, 0};
        box.size = {0.4f, 0.74f, 0.4f};
      }
    });
    auto* c = scene().findComponent<carpark::VehicleController2017>();
    c->canControll = true;
    std::vector<Vec3> poses;
    for (int f = 0; f < 420; ++f) {
      // Frames 0 to 119 go straight ahead and 120 to 239 ahead with steer 0.4. From 240 the car
      // backs up with the same steer, and from 361 the last argument is true as well.
      c->Move(f < 240 ? 1.0f : -1.0f, f < 120 ? 0.0f : 0.4f, f > 360);
      frames(1);
    }
    // Positions go in by the scene's object order, followed by one entry for speed, gear and revs
    // and one for the cone count. The index in a failure message counts through this whole list.
    for (const auto& o : scene().objects()) poses.push_back(o->transform().position());
    poses.push_back({c->currentSpeed, static_cast<float>(c->currentGear), c->Revs});
    int knocked = 0;
    for (int i = 0; i < 6; ++i) {
      const Vec3 p = scene().find("Cone" + std::to_string(i))->transform().position();
      // Height is left out, so a cone that merely settles does not count; it has to end more than
      // 0.3 m from its starting spot.
      if (Vec3::distance({p.x, 0, p.z}, {0.3f * static_cast<float>(i), 0, 15.0f + 4.0f * i}) > 0.3f)
        ++knocked;
    }
    poses.push_back({static_cast<float>(knocked), 0, 0});
    return poses;
  };
  const auto first = run();
  const auto second = run();
  ASSERT_EQ(first.size(), second.size());
  // Compared without a tolerance, because the two runs must agree exactly and not just closely.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "object " << i;
  // The last entry holds the cone count. Without this check, two runs that touched nothing would
  // pass as equal.
  EXPECT_GE(first.back().x, 1) << "the car knocked cones over";
}

TEST_F(CarDriveTest, EngineBrakingHoldsTheCarOnAGentleSlope) {
  loadScene("Slope", [](platform::Scene& s) {
    SceneObject& slope = s.createObject("Slope");
    slope.transform().setRotation(platform::Quat::euler(-6, 0, 0));  // rising along +z
    slope.transform().setPosition({0, -0.5f, 0});
    slope.transform().setLocalScale({30, 1, 80});
    slope.addComponent<platform::BoxCollider>();
    // The car gets the same tilt as the slope, so its wheels meet the surface together.
    platform::instantiateTemplate(s, platform::TemplateRef{"cars/Car0"}, nullptr, {0, 0.1f, 0},
                                  platform::Quat::euler(-6, 0, 0));
  });
  auto* c = scene().findComponent<carpark::VehicleController2017>();
  c->canControll = true;  // pedal released: a fifth of the brakes on all four wheels
  frames(60);
  const Vec3 settled = car().transform().position();
  // Five seconds with no Move call at all; the car may creep less than 2 cm.
  frames(300);
  EXPECT_LT(Vec3::distance(car().transform().position(), settled), 0.02f);
}

namespace {
// Records the tags of the colliders that enter its trigger volume.
class TagRecorder : public platform::Component {
 public:
  // Holds one entry per contact in order of arrival, so a tag can appear more than once.
  std::vector<std::string> entered;
  void onEnter(platform::Collider& other) override { entered.push_back(other.object().tag()); }
};
}  // namespace

TEST_F(CarDriveTest, TheCarsEndMarkersAreSeparateCollidersTriggersCanTellApart) {
  auto& c = drive();
  SceneObject& zone = scene().createObject("Zone");
  // A thin gate across the car's path, 12 m from where it starts.
  zone.transform().setPosition({0, 1, 12});
  zone.transform().setLocalScale({6, 2, 1});
  zone.addComponent<platform::BoxCollider>().isTrigger = true;
  auto& seen = zone.addComponent<TagRecorder>();
  frames(30);
  c.Move(1, 0, false);
  // Drives on until the car's origin is 8 m past the gate, so that its rear end has gone through
  // as well.
  for (int i = 0; i < 600 && car().transform().position().z < 20; ++i) frames(1);
  auto has = [&](const char* tag) {
    return std::find(seen.entered.begin(), seen.entered.end(), tag) != seen.entered.end();
  };
  EXPECT_TRUE(has("Player"));
  EXPECT_TRUE(has("Front"));
  EXPECT_TRUE(has("Back"));
}
