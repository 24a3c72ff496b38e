// A second camera cycler that switches whole camera objects on and off (a button calls
// NextCamera); the first entry is always the scene's "Main Camera".
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class CameraSwitch : public platform::Component {
 public:
  /// The object named "Main Camera", found at start.
  platform::Ref<platform::SceneObject> mainCamera;
  /// The camera objects to cycle through; entry 0 becomes mainCamera at start.
  std::vector<platform::Ref<platform::SceneObject>> cameras;
  /// Index of the camera object shown.
  int currentCamera = 0;

  /// Advances currentCamera, wrapping to 0 after the last entry, and shows that object.
  void NextCamera();
  /// Hides every camera object, then shows entry `id` (nothing is hidden for a bad id).
  void SelectCamera(int id);

  void onStart() override;
};

}  // namespace carpark
