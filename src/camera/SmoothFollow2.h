// A simpler follower: sits at a fixed offset behind (or ahead of) the car in the car's own
// frame and turns to look at it, smoothly or at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class SmoothFollow2 : public platform::Component {
 public:
  /// The followed car; the "Player" object, at start.
  platform::Ref<platform::SceneObject> target;
  /// Distance along the car's forward axis, metres.
  float distance = 3;
  /// Height in the car's frame, metres.
  float height = 3;
  /// Position follow rate, per second.
  float damping = 5;
  /// Turn smoothly (true) or look straight at the car (false).
  bool smoothRotation = true;
  /// Sit behind the car (true) or in front of it (false).
  bool followBehind = true;
  /// Rotation follow rate, per second.
  float rotationDamping = 10;

  void onStart() override;
  void onLateFrame() override;
};

}  // namespace carpark
