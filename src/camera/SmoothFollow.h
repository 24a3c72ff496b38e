// The main chase camera: trails the car at a set distance, swings behind it more eagerly
// the faster it goes, follows its height with a lag and widens the view with speed. While a
// trailer is hitched to the car it pulls back and up, so car and trailer both stay in view.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Camera;
class RigidBody;
class SceneObject;
}  // namespace platform

namespace carpark {

class SmoothFollow : public platform::Component {
 public:
  /// The camera whose field of view is driven; this object's camera, at start.
  platform::Ref<platform::Camera> currentCamera;
  /// The followed car; the "Player" object, found at the end of the first frame.
  platform::Ref<platform::SceneObject> target;
  /// Horizontal distance behind the pivot, metres.
  float distance = 10;
  /// Height above the pivot the camera approaches, metres.
  float height = 5;
  /// Rate of the height follow, per second.
  float heightDamping = 2;
  /// Rate of the heading follow, per second; recomputed from the car's speed every frame.
  float rotationDamping = 3;
  /// Pivot offset from the car, in the car's yaw frame, metres.
  platform::Vec3 offset;
  /// Source of the speed; the car's body, at start.
  platform::Ref<platform::RigidBody> carRigidBody;
  /// Field-of-view range, degrees.
  float minFov = 60;
  float maxFov = 74;
  /// Car speed, miles per hour, written every frame.
  float speed = 0;
  /// Rate of the field-of-view follow, per second.
  float speedDamp = 30;
  /// Extra distance and height while a trailer (an object tagged "Trailer" whose joint holds
  /// the car's body) is hitched, metres; eased in and out at `heightDamping`.
  float trailerDistance = 4.5f;
  float trailerHeight = 1.5f;

  void onStart() override;
  void onLateFrame() override;

 private:
  platform::Routine findCar();
  bool trailerHitched();

  platform::Ref<platform::SceneObject> trailer_;
  float trailerSearch_ = 0;
  float pullBack_ = 0;
};

}  // namespace carpark
