// Switches the orbit camera's dragging on and off from UI events (bound in the scene).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace carpark {

class CameraMove;

class DragCamera : public platform::Component {
 public:
  /// The orbit camera; the one on "Camera-4-Orbit" at the end of the first frame.
  platform::Ref<CameraMove> cm;

  /// canDrag of the orbit camera = state.
  void EnableDrag(bool state);

  void onStart() override;

 private:
  platform::Routine findOrbitCamera();
};

}  // namespace carpark
