// A headless engine with the game's scene data (the real registry, assets and car
// templates) and an in-memory preference store, plus a small car built in code: a body
// without gravity whose velocity a test sets directly, four wheels in the air, lamps, an
// engine source and a crash source. Scenes are code scenes loaded by name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/storage/PreferenceStore.h"
#include "support/World.h"
#include "vehicle/VehicleAudio2017.h"
#include "vehicle/VehicleController2017.h"

namespace vehicletest {

/// The parts of a code-built car.
struct Rig {
  platform::SceneObject* car = nullptr;
  platform::RigidBody* body = nullptr;
  carpark::VehicleController2017* controller = nullptr;
  carpark::VehicleAudio2017* audio = nullptr;
  platform::AudioSource* engineSource = nullptr;
  platform::AudioSource* crash = nullptr;
  platform::WheelCollider* wheels[4] = {};
  platform::Light* brakeLamp = nullptr;
  platform::Light* reverseLamp = nullptr;
};

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest();

  platform::Engine& engine() { return world_.engine(); }
  platform::Scene& scene() { return world_.engine().activeScene(); }
  platform::LogCapture& log() { return world_.log(); }
  platform::PreferenceStore& store() { return *store_; }
  void frames(int n = 1) { world_.frames(n); }

  /// Loads a code scene named `name` holding whatever `build` makes, at once.
  void loadScene(const std::string& name, std::function<void(platform::Scene&)> build);
  /// Loads a scene `name` with the code-built car and returns its parts (after its start).
  Rig loadRig(const std::string& name = "Track");
  /// Sets the body's velocity along the car's forward axis so the speed reads `mph`
  /// (negative: backwards).
  void setSpeedMph(const Rig& rig, float mph);

  testsupport::World world_;
  platform::PreferenceStore* store_ = nullptr;
};

}  // namespace vehicletest
