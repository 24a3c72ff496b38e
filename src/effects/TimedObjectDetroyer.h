// Removes its object `destroyTime` seconds of game time after it starts.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): TimedObjectDetroyer.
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
