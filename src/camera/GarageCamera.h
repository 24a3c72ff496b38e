// The garage camera: glides toward the chosen viewpoint, covering a share of the remaining
// way each frame, while it keeps looking at the car.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class GarageCamera : public platform::Component {
 public:
  /// What the camera looks at.
  platform::Ref<platform::SceneObject> target;
  /// The viewpoint it moves toward; the first of points, at start.
  platform::Ref<platform::SceneObject> currentTarget;
  /// Share of the remaining way covered per second.
  float smoothTime = 0.3f;
  /// The viewpoints garage buttons choose between.
  std::vector<platform::Ref<platform::SceneObject>> points;

  /// Makes viewpoint `id` the one moved toward (a bad id changes nothing).
  void SwitchTarget(int id);

  void onStart() override;
  void onLateFrame() override;
};

}  // namespace carpark
