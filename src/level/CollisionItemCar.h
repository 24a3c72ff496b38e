// A parked car as an obstacle: counts collisions like any obstacle and, on each counted
// hit, sets off its alarm (one more blinking routine on its lamps and its own sound).
#pragma once

#include <vector>

#include "level/CollisionItem.h"

namespace platform {
class Light;
}

namespace carpark {

class CollisionItemCar : public CollisionItem {
 public:
  std::vector<platform::Ref<platform::Light>> AlarmLights;
  /// Seconds between two switchings of the alarm lamps.
  float AlarmDelay = 1;

  /// Switches every alarm lamp to the other state every AlarmDelay s, for good.
  platform::Routine Alarm();

 protected:
  void onCounted() override;
};

}  // namespace carpark
