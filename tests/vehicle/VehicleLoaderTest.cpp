/*
 * Checks which car VehicleLoader clones, where it puts it, and when it makes none. A test writes
 * the car id to the store first and then calls spawn, because the loader reads the id and creates
 * the car during the scene load, with no further frame needed.
 */
#include "VehicleFixture.h"
#include "platform/core/SceneObject.h"
#include "state/Keys.h"
#include "vehicle/VehicleLoader.h"

using namespace vehicletest;
using carpark::VehicleLoader;

namespace {

// A stored car id is an index into this list, so 0 to 2 are valid.
const std::vector<platform::TemplateRef> kCars = {{"cars/Car0"}, {"cars/Car1"}, {"cars/Car2"}};

}  // namespace

class VehicleLoaderTest : public VehicleTest {
 protected:
  // A scene with the spawner on a marker at (5, 0, 7) turned 90 degrees; `player` adds an
  // object tagged "Player" before it.
  VehicleLoader& spawn(bool player = false) {
    loadScene("Spawn", [player](platform::Scene& s) {
      // The parked object has to exist before the loader looks for a player, or a car would be
      // cloned.
      if (player) s.createObject("Parked").setTag("Player");
      platform::SceneObject& marker = s.createObject("Start");
      marker.transform().setPosition({5, 0, 7});
      marker.transform().setRotation(platform::Quat::euler(0, 90, 0));
      marker.addComponent<VehicleLoader>().Vehicle = kCars;
    });
    return *scene().find("Start")->getComponent<VehicleLoader>();
  }
};

TEST_F(VehicleLoaderTest, ClonesTheStoredCarAtTheMarker) {
  store().setInt(carpark::keys::kCarId, 1);
  VehicleLoader& loader = spawn();
  platform::SceneObject* car = loader.spawned();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Car1");
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_LT(platform::Vec3::distance(car->transform().position(), {5, 0, 7}), 1e-4f);
  EXPECT_LT(platform::Quat::angle(car->transform().rotation(), platform::Quat::euler(0, 90, 0)),
            0.01f);
  EXPECT_NE(car->getComponent<carpark::VehicleController2017>(), nullptr);
  EXPECT_NE(car->getComponent<carpark::VehicleAudio2017>(), nullptr);
}

TEST_F(VehicleLoaderTest, NoSecondCarWhenAPlayerExists) {
  VehicleLoader& loader = spawn(/*player=*/true);
  EXPECT_EQ(loader.spawned(), nullptr);
  EXPECT_EQ(scene().findAllWithTag("Player").size(), 1u);
}

TEST_F(VehicleLoaderTest, AnUnknownCarIdFallsBackToCarZero) {
  // These ids are one past the end, far past it and below zero. The log is cleared each round so
  // that the warning must come from that round's load.
  for (int id : {3, 99, -1}) {
    store().setInt(carpark::keys::kCarId, id);
    log().clear();
    VehicleLoader& loader = spawn();
    ASSERT_NE(loader.spawned(), nullptr) << id;
    EXPECT_EQ(loader.spawned()->name(), "Car0") << id;
    EXPECT_TRUE(log().contains("CarID " + std::to_string(id) + " has no car")) << id;
  }
}
