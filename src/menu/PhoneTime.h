// The phone-style screen's clock and date, from the computer's local time, refreshed
// every frame.
#pragma once

#include <ctime>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {

class PhoneTime : public platform::Component {
 public:
  platform::Ref<platform::Text> timeTXT;
  platform::Ref<platform::Text> dateTXT;

  /// Where the local time comes from; tests set a fixed clock.
  std::function<std::tm()> clock;

  void onFrame() override;
};

/// The local time now.
std::tm localTimeNow();

}  // namespace carpark
