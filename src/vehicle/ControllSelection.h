// The control-selection panel: its buttons store how the player wants to steer (0 wheel,
// 1 arrows, 3 tilt) for the next gameplay scene, and close the panel.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): ControllSelection.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class ControllSelection : public platform::Component {
 public:
  /// Stores "ControlType" = id.
  void SelectControl(int id);
  /// Hides `panel`.
  void SetFalse(platform::SceneObject* panel);
};

}  // namespace carpark
