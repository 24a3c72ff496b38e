// Switches a camera rig off in the garage scene, which brings its own camera, and on
// everywhere else.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class GarageSettings : public platform::Component {
 public:
  /// A scene whose name contains this (case-sensitive) counts as the garage.
  std::string garageSceneName = "Garage";
  platform::Ref<platform::SceneObject> cameraParent;

  void onStart() override;
};

}  // namespace carpark
