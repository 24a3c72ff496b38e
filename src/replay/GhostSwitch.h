// The settings panel's ghost switch: shows whether the best pass drives beside the player
// as a ghost, and stores the choice under "Ghost" (3 on, 0 off) when the toggle changes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Toggle;
}

namespace carpark::replay {

class GhostSwitch : public platform::Component {
 public:
  platform::Ref<platform::Toggle> toggle;

  /// Shows the stored choice without storing it again.
  void onStart() override;
  /// Stores the toggle's state.
  void Set_Ghost();
};

}  // namespace carpark::replay
