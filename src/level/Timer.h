// A count-up label: game time since start as "01 : 05 : 42" (minutes, seconds, hundredths).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {

class Timer : public platform::Component {
 public:
  platform::Ref<platform::Text> timerLabel;

  void onStart() override;
  void onFrame() override;

 private:
  float timecount = 0;
  float starttime = 0;
  int fraction = 0;
  int minutes = 0;
  int seconds = 0;
};

}  // namespace carpark
