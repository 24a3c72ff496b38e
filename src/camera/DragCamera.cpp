#include "camera/DragCamera.h"

#include "camera/CameraMove.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void DragCamera::onStart() {
  startRoutine(findOrbitCamera(), "findOrbitCamera");
}

platform::Routine DragCamera::findOrbitCamera() {
  // The orbit camera may come with the car, which exists only by the end of the first frame.
  co_await platform::EndOfFrame();
  if (!cm)
    if (platform::SceneObject* orbit = scene().find("Camera-4-Orbit"))
      cm = orbit->getComponent<CameraMove>();
  if (!cm) setEnabled(false);
}

void DragCamera::EnableDrag(bool state) {
  if (CameraMove* orbit = cm.get()) orbit->canDrag = state;
}

}  // namespace carpark
