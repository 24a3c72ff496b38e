/*
 * Waits in the late frame until there is a camera to replace or the wait runs out, then builds the
 * walker once; `walker_` then stops further spawns.
 */
#include "effects/WalkerSpawner.h"

#include "effects/FPSWalkerEnhanced.h"
#include "effects/SmoothMouseLook.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace carpark {

using namespace platform;

namespace {
// The eye stands this far above the capsule's centre (a 2 m capsule: 1.8 m eyes).
constexpr float kEyeHeight = 0.8f;
}  // namespace

WalkerSpawner& WalkerSpawner::addTo(Scene& scene) {
  return scene.createObject("WalkerSpawner").addComponent<WalkerSpawner>();
}

void WalkerSpawner::onLateFrame() {
  if (walker_) return;
  // Only frames without a main camera are counted: with `waitFrames` at 5, the fifth spawns the
  // walker without one.
  if (Camera::main(scene()) || ++frames_ >= waitFrames) Spawn();
}

void WalkerSpawner::Spawn() {
  Camera* main = Camera::main(scene());
  Vec3 eye{0, 1 + kEyeHeight, 0};
  Vec3 euler;
  SceneObject& body = scene().createObject("Walker");
  SceneObject& head = scene().createObject("WalkerEye", &body);
  Camera& cam = head.addComponent<Camera>();
  if (main) {
    eye = main->transform().position();
    euler = main->transform().eulerAngles();
    cam.copyFrom(*main);
    // The copied settings may include a render target; the walker's view must not go there.
    cam.targetTexture = nullptr;
    main->setEnabled(false);
    // Gives up the main camera's role before the head takes its tag below.
    main->object().setTag("Untagged");
  }
  // An eye at height 1.8 puts the body at 1.0, and the head's offset of 0.8 brings the eye back to
  // where it was. Yaw goes to the body and pitch to the head, as the two mouse looks turn them.
  body.transform().setPositionAndRotation(eye - Vec3{0, kEyeHeight, 0}, Quat::euler(0, euler.y, 0));
  head.transform().setLocalPosition({0, kEyeHeight, 0});
  head.transform().setLocalRotation(Quat::euler(euler.x, 0, 0));
  head.setTag("MainCamera");
  body.addComponent<CharacterController>();
  body.addComponent<FPSWalkerEnhanced>();
  // The body has no parent, so this mode turns the body itself.
  body.addComponent<SmoothMouseLook>().axes = RotationAxes::MouseX;
  head.addComponent<SmoothMouseLook>().axes = RotationAxes::MouseY;
  walker_ = &body;
  logInfo(std::string("Walking from ") + (main ? main->object().name() : "the origin"));
  if (onSpawn) onSpawn(scene());
}

}  // namespace carpark
