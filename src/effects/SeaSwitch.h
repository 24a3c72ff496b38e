// Shows the water beside a lot only while the saved "Sea" setting is on (3): at start the
// `sea` object is shown when it is, hidden otherwise.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace carpark {

class SeaSwitch : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> sea;

  void onStart() override;
};

}  // namespace carpark
