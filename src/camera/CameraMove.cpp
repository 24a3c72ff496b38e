/*
 * Keeps the view as three numbers, yaw x, pitch y and distance, and rebuilds the camera's pose
 * from them late in each frame. Input changes only these numbers, after sceneTouches has removed
 * the fingers that belong to the UI; the limits are applied before the pose is computed. startUp
 * supplies the first angles and, outside the garage, the target.
 */
#include "camera/CameraMove.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace carpark {

using platform::Quat;
using platform::Vec3;

// With limits 10 and 80, an angle of 400 becomes 40 and stays, while 200 is not wrapped and ends
// at 80.
float CameraMove::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return platform::Clamp(angle, min, max);
}

void CameraMove::onStart() {
  startRoutine(startUp(), "startUp");
}

platform::Routine CameraMove::startUp() {
  const Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  // Keeps physics from turning a camera that carries a rigid body, as the rotation is set in
  // onLateFrame.
  if (auto* body = object().getComponent<platform::RigidBody>()) body->freezeRotation = true;
  co_await platform::WaitSeconds(0.3);
  if (!isGarage) target = scene().findWithTag("Player");
  x = newXValue;
}

std::vector<platform::Touch> CameraMove::sceneTouches(const std::vector<platform::Touch>& touches) {
  const platform::EventSystem* ui = scene().findService<platform::EventSystem>();
  std::vector<platform::Touch> free;
  for (const platform::Touch& t : touches) {
    // Decided when the finger is first seen (it came down this frame), where it came down.
    auto [it, fresh] = startedOnScene_.try_emplace(t.fingerId, true);
    // Without an event system every finger counts as being on the open scene.
    if (fresh) it->second = !(ui && ui->isPointerOverUi(t.fingerId));
    if (it->second) free.push_back(t);
  }
  // Forgotten only after the list is built, so the frame in which a finger lifts still reports it.
  for (const platform::Touch& t : touches)
    if (t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled)
      startedOnScene_.erase(t.fingerId);
  // Drops fingers that vanished without an Ended or Canceled phase; a later finger with the same
  // id would otherwise inherit the old answer.
  std::erase_if(startedOnScene_, [&touches](const auto& entry) {
    return std::none_of(touches.begin(), touches.end(),
                        [&entry](const platform::Touch& t) { return t.fingerId == entry.first; });
  });
  return free;
}

void CameraMove::onLateFrame() {
  const platform::Input* input = engine().find<platform::Input>();
  // Followed even while inert, so a finger already on the wheel when dragging is switched
  // on is still known to be the wheel's.
  const std::vector<platform::Touch> touches =
      input ? sceneTouches(input->touches()) : std::vector<platform::Touch>{};
  platform::SceneObject* centre = target.get();
  if (!canDrag || !centre || !object().getComponent<platform::Camera>()) return;
  if (!input) return;

  // The wheel step scales with the distance: an axis value of -0.1 at 1.5 gives 1.35.
  distance += input->getAxis("Mouse ScrollWheel") * distance;
  distance = platform::Clamp(distance, minDistance, maxDistance);

  if (touches.size() == 1 && touches[0].phase == platform::TouchPhase::Moved) {
    touch = touches[0];
    // At the default xSpeed of 175, a drag of 10 pixels turns the view by 10 * 175 * 0.02 = 35
    // degrees.
    x += touch.deltaPosition.x * xSpeed * 0.02f;
    y -= touch.deltaPosition.y * ySpeed * 0.02f;
  }
  if (touches.size() >= 2 && (touches[0].phase == platform::TouchPhase::Moved ||
                              touches[1].phase == platform::TouchPhase::Moved)) {
    curDist = (touches[0].position - touches[1].position).length();
    // The difference of the two movements is zero when both fingers slide together, so only a
    // change in their spacing zooms.
    const float moved = (touches[0].deltaPosition - touches[1].deltaPosition).length();
    if (curDist > lastDist)
      distance += moved * pinchSpeed / 10.0f;
    else
      distance -= moved * pinchSpeed / 10.0f;
    lastDist = curDist;
    // Held to the range at once: a hard pinch must not carry the camera into the car,
    // nor leave it there if dragging is switched off before the next frame.
    distance = platform::Clamp(distance, minDistance, maxDistance);
  }
  if (touches.size() == 2) {
    x += input->getAxis("Mouse X") * xSpeed * 0.02f;
    y -= input->getAxis("Mouse Y") * ySpeed * 0.02f;
  }
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

  const Quat rotation = Quat::euler(y, x, 0);
  const Vec3 pivot = centre->transform().position() + Vec3(0, yOffset, 0);
  // Starts straight behind the pivot at the orbit radius and swings that offset round by pitch and
  // yaw, so the camera faces the pivot.
  const Vec3 wanted = rotation * Vec3(0, 0, -distance) + pivot;
  platform::Transform& self = transform();
  // cameraSpeed is a whole number, so the pull is either 0 or 1; the default 5 gives 1.
  const float pull = platform::Clamp01(static_cast<float>(cameraSpeed));
  self.setPositionAndRotation(self.position() + (wanted - self.position()) * pull, rotation);
}

}  // namespace carpark
