/*
 * Keeps one camera object active by switching all entries off and then the chosen one on. onStart
 * guarantees at least one entry, and NextCamera leaves the range check and the switching to
 * SelectCamera.
 */
#include "camera/CameraSwitch.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void CameraSwitch::onStart() {
  mainCamera = scene().find("Main Camera");
  if (cameras.empty())
    cameras.push_back(mainCamera);
  else
    cameras[0] = mainCamera;
}

void CameraSwitch::NextCamera() {
  ++currentCamera;
  // With three entries the index runs 0, 1, 2 and then back to 0.
  if (currentCamera >= static_cast<int>(cameras.size())) currentCamera = 0;
  SelectCamera(currentCamera);
}

void CameraSwitch::SelectCamera(int id) {
  if (id < 0 || id >= static_cast<int>(cameras.size())) {
    platform::logError("CameraSwitch: no camera " + std::to_string(id) + " of " +
                       std::to_string(cameras.size()));
    return;
  }
  for (auto& cam : cameras)
    if (cam) cam->setActive(false);
  if (platform::SceneObject* chosen = cameras[static_cast<size_t>(id)].get())
    chosen->setActive(true);
}

}  // namespace carpark
