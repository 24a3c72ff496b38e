// Small scenes for the physics tests: a ground box, a test car (a box body on four
// wheels), and a component that records the trigger and contact calls it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "support/World.h"

namespace physicstest {

using namespace platform;

/// Counts what a scene object hears from the physics world.
class Recorder : public Component {
 public:
  int enters = 0, stays = 0, leaves = 0;
  std::vector<Contact> contacts;
  std::vector<std::string> log;
  void onEnter(Collider& c) override {
    ++enters;
    log.push_back("enter " + c.object().name());
  }
  void onInside(Collider&) override { ++stays; }
  void onLeave(Collider& c) override {
    ++leaves;
    log.push_back("leave " + c.object().name());
  }
  void onContact(const Contact& c) override { contacts.push_back(c); }
};

/// A static box whose top face is at y = 0 (before tilting about x by `pitchDegrees`).
inline SceneObject& addGround(testsupport::World& w, float pitchDegrees = 0.0f,
                              Vec3 size = {200, 1, 400}) {
  SceneObject& g = w.create("Ground");
  g.transform().setRotation(Quat::euler(pitchDegrees, 0, 0));
  g.transform().setPosition(g.transform().rotation() * Vec3{0, -0.5f, 0});
  g.addComponent<BoxCollider>().size = size;
  return g;
}

/// A 1500 kg car: a box body with wheels 0, 1 in front and 2, 3 at the back.
struct TestCar {
  SceneObject* root = nullptr;
  RigidBody* body = nullptr;
  WheelCollider* wheels[4] = {};

  void setBrake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  void setMotor(float torque) {
    wheels[2]->motorTorque = torque;
    wheels[3]->motorTorque = torque;
  }
  void setSteer(float degrees) {
    wheels[0]->steerAngle = degrees;
    wheels[1]->steerAngle = degrees;
  }
  Vec3 position() const { return body->position(); }
  float speed() const { return body->velocity().length(); }
};

/// The car rests with its wheels on ground at height 0 below `base` (the body's origin
/// is 0.5 m above the ground, where the suspension tops are).
inline TestCar addCar(testsupport::World& w, Vec3 base = {0, 0, 0}, Quat rotation = {}) {
  TestCar car;
  car.root = &w.create("Car");
  car.root->setTag("Player");
  car.root->transform().setPositionAndRotation(base + rotation * Vec3{0, 0.5f, 0}, rotation);
  car.body = &car.root->addComponent<RigidBody>();
  car.body->mass = 1500;
  auto& shell = car.root->addComponent<BoxCollider>();
  shell.center = {0, 0.45f, 0};
  shell.size = {1.8f, 0.7f, 4.2f};
  const Vec3 mounts[4] = {
      {-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = w.create(names[i], car.root);
    o.transform().setLocalPosition(mounts[i]);
    car.wheels[i] = &o.addComponent<WheelCollider>();
    car.wheels[i]->radius = 0.35f;
    car.wheels[i]->suspensionDistance = 0.3f;
  }
  return car;
}

inline bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace physicstest
