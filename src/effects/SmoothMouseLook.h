// Turning the view with the mouse while "Look" is held, averaged over the last frames so
// it glides. `MouseXAndY` turns the object itself both ways, `MouseX` turns its parent
// left and right (the walker's body), `MouseY` tilts the object (the walker's head).
#pragma once

#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace carpark {

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class SmoothMouseLook : public platform::Component {
 public:
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15.0f;
  float sensitivityY = 15.0f;
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  float minimumY = -60.0f;
  float maximumY = 60.0f;
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  std::deque<float> rotArrayX;
  std::deque<float> rotArrayY;
  float rotAverageX = 0.0f;
  float rotAverageY = 0.0f;
  float frameCounter = 20.0f;
  platform::Quat originalRotation;
  platform::Quat parentOriginalRotation;

  void onStart() override;
  void onFrame() override;

  /// The angle modulo 360 (keeping its sign), clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
};

}  // namespace carpark
