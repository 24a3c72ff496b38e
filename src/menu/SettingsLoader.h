// Sits in every scene with a main camera and applies the stored graphics settings when the
// scene starts; the settings panel finds the camera through it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
}

namespace carpark {

class SettingsLoader : public platform::Component {
 public:
  /// The camera whose effects are switched; found by the "MainCamera" tag when left empty.
  platform::Ref<platform::Camera> mainCamera;

  /// Finds the camera, then applies every stored setting: bloom from "Bloom" (the key the
  /// panel writes), effects the camera lacks skipped, the quality settings regardless.
  void onStart() override;

  /// mainCamera, or the camera of the object tagged "MainCamera" (remembered), or null.
  platform::Camera* camera();
};

}  // namespace carpark
