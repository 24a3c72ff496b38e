// The celebration's confetti: when the celebration shows, this object moves to the player's
// car (turned with it, kept upright) so the cannons among its children fire around the car,
// wherever the bay is. Their particle systems burst as they are shown, after this.
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class ConfettiCannons : public platform::Component {
 public:
  void onEnable() override;
};

}  // namespace carpark
