// Keeps a menu's own buttons out of the way of a panel that takes over the screen: while
// `cover` is shown, every child of this object is hidden, and they come back when it
// closes (the garage's car-selection buttons under the customise panel, which has its own
// way back).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace carpark {

class PanelCover : public platform::Component {
 public:
  /// The panel that covers this one's children while it is shown.
  platform::Ref<platform::SceneObject> cover;

  void onLateFrame() override;

 private:
  bool hidden_ = false;
};

}  // namespace carpark
