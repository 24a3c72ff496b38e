/*
 * Turns the object towards the camera each frame while it counts as visible, and separately
 * switches its renderer on or off from a timed line test.
 */
#include "effects/FlareLookAt.h"

#include <algorithm>

#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace carpark {

using namespace platform;

Routine FlareLookAt::Occlusion() {
  co_await WaitSeconds(updateInterval);
  // The floor of 0.02 seconds keeps an interval of 0 from testing without pause.
  for (;;) {
    TestOcclusion();
    co_await WaitSeconds(std::max(0.02f, updateInterval));
  }
}

void FlareLookAt::onStart() {
  if (Camera* main = Camera::main(scene())) cam = Ref<SceneObject>(&main->object());
  // Raycast is read only here, so changing it later neither starts nor stops the tests.
  if (Raycast) startRoutine(Occlusion(), "Occlusion");
  renderM = Ref<MeshRenderer>(object().getComponent<MeshRenderer>());
}

void FlareLookAt::onFrame() {
  if (!canCompute) return;
  if (SceneObject* c = cam.get()) transform().lookAt(c->transform().position(), Vec3::up());
}

void FlareLookAt::TestOcclusion() {
  SceneObject* c = cam.get();
  MeshRenderer* r = renderM.get();
  if (!c || !r) return;
  r->setEnabled(!Physics::linecast(transform().position(), c->transform().position()));
}

}  // namespace carpark
