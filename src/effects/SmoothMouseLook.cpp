#include "effects/SmoothMouseLook.h"

#include <cmath>

#include "effects/WalkInput.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace carpark {

using namespace platform;

namespace {

// Adds `angle` to `samples`, keeps fewer than `limit` of them, and returns their average
// (0 for none, so an empty list never divides by zero).
float addAndAverage(std::deque<float>& samples, float angle, float limit) {
  samples.push_back(angle);
  if (static_cast<float>(samples.size()) >= limit) samples.pop_front();
  if (samples.empty()) return 0.0f;
  float sum = 0.0f;
  for (float s : samples) sum += s;
  return sum / static_cast<float>(samples.size());
}

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  angle = std::fmod(angle, 360.0f);
  return Clamp(angle, min, max);
}

void SmoothMouseLook::onStart() {
  if (RigidBody* body = object().getComponent<RigidBody>()) body->freezeRotation = true;
  originalRotation = transform().localRotation();
  if (SceneObject* parent = object().parent())
    parentOriginalRotation = parent->transform().localRotation();
}

void SmoothMouseLook::onFrame() {
  const Input* input = engine().find<Input>();
  if (!walk::button(input, "Look")) return;
  const bool useX = axes != RotationAxes::MouseY;
  const bool useY = axes != RotationAxes::MouseX;
  if (useX) {
    rotationX += walk::axis(input, "Mouse X") * sensitivityX;
    rotAverageX = ClampAngle(addAndAverage(rotArrayX, rotationX, frameCounter), minimumX, maximumX);
  }
  if (useY) {
    rotationY += walk::axis(input, "Mouse Y") * sensitivityY;
    rotAverageY = ClampAngle(addAndAverage(rotArrayY, rotationY, frameCounter), minimumY, maximumY);
  }
  const Quat xQuaternion = Quat::angleAxis(rotAverageX, Vec3::up());
  const Quat yQuaternion = Quat::angleAxis(rotAverageY, Vec3{-1, 0, 0});
  switch (axes) {
    case RotationAxes::MouseXAndY:
      transform().setLocalRotation(originalRotation * xQuaternion * yQuaternion);
      break;
    case RotationAxes::MouseX:
      // Without a parent the object turns itself: the parent is what this mode turns, and
      // there is none to turn.
      if (SceneObject* parent = object().parent())
        parent->transform().setLocalRotation(parentOriginalRotation * xQuaternion);
      else
        transform().setLocalRotation(originalRotation * xQuaternion);
      break;
    case RotationAxes::MouseY:
      transform().setLocalRotation(originalRotation * yQuaternion);
      break;
  }
}

}  // namespace carpark
