/*
 * Hitches a trailer to the player's car when a collider named "Connect_Trigger" enters, then
 * removes its own object. The hitch joins the bodies, puts the trailer below the car in the scene
 * tree, and hands this object's lamps to the car's controller and indicators. The order matters,
 * because the parent lookups give different results before and after the trailer moves.
 */
#include "level/TrailerConnection.h"

#include <algorithm>

#include "camera/CameraManager.h"
#include "level/CheckpointManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "vehicle/FlashLight.h"
#include "vehicle/Trailer.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

namespace {

/// Entries 0 and 1 of `to` become those of `from`, as far as both have them.
void handOver(std::vector<platform::Ref<platform::Light>>& to,
              const std::vector<platform::Ref<platform::Light>>& from) {
  // Bounded by both lists, so no index runs past an end: with one entry in `to` and four in
  // `from`, only entry 0 changes.
  const size_t n = std::min<size_t>({2, to.size(), from.size()});
  for (size_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace

void TrailerConnection::onStart() {
  findPlayer();
  if (!connectionSound) connectionSound = object().getComponent<platform::AudioSource>();
}

void TrailerConnection::findPlayer() {
  if (platform::SceneObject* car = scene().findWithTag("Player"))
    player = car->getComponent<platform::RigidBody>();
}

void TrailerConnection::onEnter(platform::Collider& other) {
  if (hitched_ || other.object().name() != "Connect_Trigger") return;
  // The car is spawned by the layout; a hitch trigger started before it looks again now.
  if (!player) findPlayer();
  platform::SceneObject* trailer = cJoint.get();
  platform::RigidBody* car = player.get();
  if (!trailer || !car) {
    platform::logError("TrailerConnection: '" + object().path() + "' has no trailer or no car");
    return;
  }
  // Set only once both trailer and car are known, so an entry that failed above can be tried
  // again, while a second matching collider cannot repeat the hitch.
  hitched_ = true;

  // Looked up before setParent, which takes this object along with the trailer, away from its
  // former parents.
  if (auto* checkpoints = object().getComponentInParent<CheckpointManager>())
    checkpoints->NextCheckpoint();
  // A Trailer component does its own coupling and needs the hitch object; a trailer without one is
  // tied through its plain joint.
  if (auto* running = trailer->getComponent<Trailer>())
    running->coupleTo(*car, other.object());
  else if (auto* joint = trailer->getComponent<platform::ConfigurableJoint>())
    joint->setConnectedBody(car);
  trailer->setParent(&car->object());
  if (platform::AudioSource* sound = connectionSound.get()) sound->play();
  if (auto* running = trailer->getComponent<Trailer>()) running->isActive = true;
  if (auto* cameras = scene().findComponent<CameraManager>()) {
    cameras->canChangeCamera = true;
    cameras->ActivateCam(0);
  }
  // The trailer now hangs below the car, so the car's controller is among our parents.
  if (auto* controller = object().getComponentInParent<VehicleController2017>()) {
    handOver(controller->brakeLights, brakeLights);
    handOver(controller->reverseLights, reverseLights);
  }
  if (auto* indicators = other.object().getComponentInParent<FlashLight>())
    handOver(indicators->flashLights, flashLights);
  // Last, since the steps above still use this object's parents and lamp lists.
  scene().destroy(object());
}

}  // namespace carpark
