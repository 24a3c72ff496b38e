// The list of switchable gameplay cameras: cycles through them on request (the C key) and
// can be locked on one camera while the car is in a trailer zone.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Camera;
}

namespace carpark {

class CameraManager : public platform::Component {
 public:
  /// The switchable cameras in the order of camerasName; built at the end of the first frame.
  std::vector<platform::Ref<platform::Camera>> Cams;
  /// Scene-object names of the cameras.
  std::vector<std::string> camerasName;
  /// Whether NextCam may switch; false while locked on one camera.
  bool canChangeCamera = false;
  /// Index of the camera NextCam chose last.
  int CameraID = 0;

  /// Unlocked: advances CameraID (wrapping to 0 after the last) and shows that camera.
  void NextCam();
  /// Shows camera `index` alone, locked or not; CameraID stays as it is.
  void ActivateCam(int index);

  void onStart() override;

 private:
  platform::Routine collectCameras();
  /// Enables entry `index` and disables the others; false (and a log line) when there is
  /// no such entry, in which case nothing changes.
  bool show(int index);
};

}  // namespace carpark
