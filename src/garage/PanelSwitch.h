// Shows and hides garage panels from buttons (closing a window, going back a step) and
// leaves for another scene.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class PanelSwitch : public platform::Component {
 public:
  void SetTrue(platform::SceneObject* target);
  void SetFalse(platform::SceneObject* target);
  /// Starts loading the scene `name` in the background.
  void LoadScene(std::string name);
};

}  // namespace carpark
