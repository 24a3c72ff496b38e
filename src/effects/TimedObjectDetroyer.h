// Removes its object `destroyTime` seconds of game time after it starts.
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class TimedObjectDetroyer : public platform::Component {
 public:
  float destroyTime = 3.0f;

  void onStart() override;
  platform::Routine DestroyAfter();
};

}  // namespace carpark
