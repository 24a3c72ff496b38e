#include "camera/CameraManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace carpark {

void CameraManager::onStart() {
  Cams.assign(camerasName.size(), nullptr);
  canChangeCamera = true;
  startRoutine(collectCameras(), "collectCameras");
}

platform::Routine CameraManager::collectCameras() {
  // Cameras that come with the car exist only once the car has been spawned.
  co_await platform::EndOfFrame();
  Cams.assign(camerasName.size(), nullptr);
  for (size_t i = 0; i < camerasName.size(); ++i) {
    platform::SceneObject* found = scene().find(camerasName[i]);
    if (found) Cams[i] = found->getComponent<platform::Camera>();
    if (!Cams[i])
      platform::logError("CameraManager: no active camera named '" + camerasName[i] + "'");
  }
  show(CameraID);
}

void CameraManager::NextCam() {
  if (!canChangeCamera) return;
  const int count = static_cast<int>(Cams.size());
  CameraID = CameraID >= count - 1 ? 0 : CameraID + 1;
  show(CameraID);
}

void CameraManager::ActivateCam(int index) {
  show(index);
}

bool CameraManager::show(int index) {
  // Checked before anything is switched off, so a bad index never leaves the screen
  // without a camera.
  if (index < 0 || index >= static_cast<int>(Cams.size()) || !Cams[static_cast<size_t>(index)]) {
    platform::logError("CameraManager: no camera " + std::to_string(index) + " of " +
                       std::to_string(Cams.size()));
    return false;
  }
  for (auto& cam : Cams)
    if (cam) cam->setEnabled(false);
  Cams[static_cast<size_t>(index)]->setEnabled(true);
  return true;
}

}  // namespace carpark
