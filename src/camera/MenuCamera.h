// A menu scene's camera that steps aside in the garage scenes, which bring their own.
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class MenuCamera : public platform::Component {
 public:
  /// Hides this object when the active scene's name contains "Garage".
  void onStart() override;
};

}  // namespace carpark
