/*
 * Switches to a zone's camera when the first collider tagged "Player" enters and back to camera 0
 * when the last one leaves. onEnter and onLeave share inside_, which decides what counts as first
 * and last. Without a camera manager the markers and the arrow are still handled.
 */
#include "vehicle/TrailerCamera.h"

#include <algorithm>

#include "camera/CameraManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace carpark {

void TrailerCamera::onStart() {
  if (platform::SceneObject* markers = checkPoints.get()) markers->setActive(false);
  manager = scene().findComponent<CameraManager>();
}

void TrailerCamera::onEnter(platform::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // Colliders destroyed inside the zone are dropped before the emptiness test, or a stale entry
  // would hide a real first entry.
  std::erase_if(inside_, [](const platform::Ref<platform::Collider>& c) { return !c; });
  const bool first = inside_.empty();
  if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end())
    inside_.emplace_back(&other);
  if (!first) return;
  if (CameraManager* cameras = manager.get()) {
    cameras->ActivateCam(cameraIndex);
    cameras->canChangeCamera = false;
  }
  if (platform::SceneObject* markers = checkPoints.get()) markers->setActive(true);
  // Gone after the first visit; the reference reads empty from then on, so coming back
  // into the zone does not touch a destroyed object.
  if (platform::SceneObject* arrow = helpArrow.get()) scene().destroy(*arrow);
  helpArrow = nullptr;
}

void TrailerCamera::onLeave(platform::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // With three colliders inside, the first two departures stop at the check below and the third
  // restores the camera.
  std::erase_if(
      inside_, [&](const platform::Ref<platform::Collider>& c) { return !c || c.get() == &other; });
  if (!inside_.empty()) return;
  if (CameraManager* cameras = manager.get()) {
    cameras->ActivateCam(0);
    cameras->canChangeCamera = true;
  }
}

}  // namespace carpark
