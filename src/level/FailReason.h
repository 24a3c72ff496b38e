// Says on the failed panel what ended the attempt: the countdown, or the fourth collision.
// It reads the level's controller when the panel is shown (both failures show the panel
// before anything else changes), and leaves the panel's own text when there is none.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {

class FailReason : public platform::Component {
 public:
  platform::Ref<platform::Text> reasonText;
  std::string timeText = "The time ran out before the car was parked.";
  std::string collisionsText = "Four collisions ended the attempt.";

  void onEnable() override;
};

}  // namespace carpark
