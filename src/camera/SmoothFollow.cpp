/*
 * Moves a chase camera after the car in the late frame step. onStart launches findCar, which fills
 * in the car and its body; while either is empty, onLateFrame leaves the camera alone. Heading,
 * height, trailer pull-back and field of view carry over and ease from frame to frame, while the
 * horizontal position is rebuilt from the eased heading, so the distance to the pivot follows
 * without a lag of its own.
 */
#include "camera/SmoothFollow.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace carpark {

using platform::Quat;
using platform::Vec3;

void SmoothFollow::onStart() {
  currentCamera = object().getComponent<platform::Camera>();
  startRoutine(findCar(), "findCar");
}

platform::Routine SmoothFollow::findCar() {
  // The car is spawned during the first frame; by its end it exists.
  co_await platform::EndOfFrame();
  target = scene().findWithTag("Player");
  carRigidBody = target ? target->getComponent<platform::RigidBody>() : nullptr;
}

bool SmoothFollow::trailerHitched() {
  // A layout shows at most one trailer; look for it now and then rather than every frame.
  if (!trailer_ && (trailerSearch_ -= time().deltaTime()) <= 0) {
    trailer_ = scene().findWithTag("Trailer");
    // The countdown starts at 0, so the first call searches at once; after a miss the next search
    // waits a second.
    trailerSearch_ = 1.0f;
  }
  platform::SceneObject* t = trailer_.get();
  if (!t || !t->activeInHierarchy()) return false;
  auto* joint = t->getComponent<platform::ConfigurableJoint>();
  // Without the null check, a joint holding no body would match an empty carRigidBody and count as
  // hitched.
  return joint && joint->connectedBody.get() && joint->connectedBody.get() == carRigidBody.get();
}

void SmoothFollow::onLateFrame() {
  platform::SceneObject* car = target.get();
  platform::RigidBody* body = carRigidBody.get();
  if (!car || !body) return;
  const float dt = time().deltaTime();
  const float metresPerSecond = body->velocity().length();
  speed = metresPerSecond * platform::kMsToMph;

  if (platform::Camera* cam = currentCamera.get()) {
    // With the default range, 50 mph aims for 60 + 50 / 5 = 70 degrees; from 70 mph up the clamp
    // holds the view at 74.
    float fov = platform::Lerp(cam->fieldOfView, minFov + std::fabs(speed / 5.0f), dt * speedDamp);
    cam->fieldOfView = platform::Clamp(fov, minFov, maxFov);
  }

  const platform::Transform& carPose = car->transform();
  const float wantedHeading = carPose.eulerAngles().y;
  // Only the car's yaw turns the offset, so pitch and roll do not swing the pivot.
  const Vec3 pivot = carPose.position() + Quat::angleAxis(wantedHeading, Vec3::up()) * offset;
  pullBack_ = platform::Lerp(pullBack_, trailerHitched() ? 1.0f : 0.0f, platform::Clamp(heightDamping * dt, 0.0f, 1.0f));
  const float wantedHeight = pivot.y + height + trailerHeight * pullBack_;

  platform::Transform& self = transform();
  float heading = self.eulerAngles().y;
  float currentHeight = self.position().y;

  // At rest the camera keeps its heading; it swings after the car only once it moves.
  rotationDamping = platform::Lerp(0.0f, 3.0f, metresPerSecond * 3.0f / 40.0f);
  // At 5 m/s the blend above is 5 * 3 / 40 = 0.375, which makes the rate 1.125 per second.
  heading = platform::LerpAngle(heading, wantedHeading, rotationDamping * dt);
  currentHeight = platform::Lerp(currentHeight, wantedHeight, heightDamping * dt);

  Vec3 position = pivot - Quat::angleAxis(heading, Vec3::up()) * Vec3::forward() *
                            (distance + trailerDistance * pullBack_);
  position.y = currentHeight;
  self.setPosition(position);
  self.lookAt(pivot);
}

}  // namespace carpark
