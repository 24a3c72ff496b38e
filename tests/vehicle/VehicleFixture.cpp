/*
 * Prepares the engine and builds the test car. The constructor fills in the scene data first,
 * because the scene builder in loadRig fetches its clips and material from there. loadRig then
 * loads the scene, steps one frame so the components have started, and collects pointers to the
 * parts. The scene owns those parts, so a Rig is usable only while its car exists.
 */
#include "VehicleFixture.h"

#include <memory>

#include "game/GameSetup.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"

namespace vehicletest {

using platform::SceneObject;

VehicleTest::VehicleTest() {
  carpark::GameConfig config;
  carpark::setupSceneData(engine(), config);
  store_ = &engine().provide(platform::PreferenceStore::inMemory());
}

// The same name may be loaded again within a test; the later builder then takes effect.
// ASSERT_TRUE needs a void function and returns from this one only, so a caller carries on after a
// failed load.
void VehicleTest::loadScene(const std::string& name, std::function<void(platform::Scene&)> build) {
  engine().registerScene(name, std::move(build));
  ASSERT_TRUE(engine().loadSceneNow(name));
}

Rig VehicleTest::loadRig(const std::string& name) {
  auto* assets = engine().find<platform::Assets>();
  loadScene(name, [assets](platform::Scene& s) {
    SceneObject& car = s.createObject("Car");
    car.setTag("Player");
    auto& body = car.addComponent<platform::RigidBody>();
    body.mass = 1200;
    body.useGravity = false;
    auto& engineSource = car.addComponent<platform::AudioSource>();
    engineSource.playOnAwake = false;
    auto& ctl = car.addComponent<carpark::VehicleController2017>();
    auto& audio = car.addComponent<carpark::VehicleAudio2017>();
    audio.EngineSound = assets->get<platform::AudioClip>("EngineLoop");
    audio.gearShiftClip = assets->get<platform::AudioClip>("GearShift");
    // Wheels 0 and 1 share z = 1.3 and form the front pair, 2 and 3 the rear; the tests index the
    // wheels in this order.
    const float x[4] = {-0.8f, 0.8f, -0.8f, 0.8f};
    const float z[4] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (int i = 0; i < 4; ++i) {
      SceneObject& w = s.createObject("Wheel" + std::to_string(i), &car);
      w.transform().setLocalPosition({x[i], 0.5f, z[i]});
      ctl.Wheel_Colliders.emplace_back(&w.addComponent<platform::WheelCollider>());
      ctl.Wheel_Transforms.emplace_back(&s.createObject("Mesh" + std::to_string(i), &car));
    }
    ctl.gearsPower.assign(10, 1.0f);
    ctl.brakeLights.emplace_back(
        &s.createObject("BrakeLamp", &car).addComponent<platform::Light>());
    ctl.reverseLights.emplace_back(
        &s.createObject("ReverseLamp", &car).addComponent<platform::Light>());
    ctl.lightMaterial = assets->get<platform::Material>("BrakeLamp");
    // The crash source sits on a child object, so getComponent on the car itself yields the engine
    // source.
    auto& crash = s.createObject("CrashSound", &car).addComponent<platform::AudioSource>();
    crash.clip = assets->get<platform::AudioClip>("Crash");
    crash.playOnAwake = false;
    audio.crashSound = &crash;
  });
  frames(1);  // onStart of everything
  Rig r;
  r.car = scene().find("Car");
  r.body = r.car->getComponent<platform::RigidBody>();
  r.controller = r.car->getComponent<carpark::VehicleController2017>();
  r.audio = r.car->getComponent<carpark::VehicleAudio2017>();
  r.engineSource = r.car->getComponent<platform::AudioSource>();
  r.crash = scene().find("/Car/CrashSound")->getComponent<platform::AudioSource>();
  for (int i = 0; i < 4; ++i) r.wheels[i] = r.controller->Wheel_Colliders[i].get();
  r.brakeLamp = r.controller->brakeLights[0].get();
  r.reverseLamp = r.controller->reverseLights[0].get();
  return r;
}

void VehicleTest::setSpeedMph(const Rig& rig, float mph) {
  // Converts mph to metres per second, so 10 mph becomes about 4.47 m/s. The whole velocity is
  // replaced, sideways motion included, and the controller sees the new speed only once frames
  // have run.
  rig.body->setVelocity(rig.car->transform().forward() * (mph / platform::kMsToMph));
}

}  // namespace vehicletest
