// A zone of the trailer levels: while the car is inside, the chosen camera is forced and
// camera switching is locked, and the checkpoint markers are shown; the help arrow goes
// the first time the car comes in.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace carpark {

class CameraManager;

class TrailerCamera : public platform::Component {
 public:
  /// The scene's camera list, found at start.
  platform::Ref<CameraManager> manager;
  /// Camera forced while the car is inside.
  int cameraIndex = 0;
  /// Hint arrow, removed when the car first comes in.
  platform::Ref<platform::SceneObject> helpArrow;
  /// Markers shown from the first entry on (hidden at start).
  platform::Ref<platform::SceneObject> checkPoints;

  /// Whether some collider of the car is inside.
  bool carInside() const { return !inside_.empty(); }

  void onStart() override;
  void onEnter(platform::Collider& other) override;
  void onLeave(platform::Collider& other) override;

 private:
  /// The car's colliders inside: it has several, and it has left only when all have.
  std::vector<platform::Ref<platform::Collider>> inside_;
};

}  // namespace carpark
