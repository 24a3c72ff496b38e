// A corner volume of a parking bay: while the car (or its trailer) is inside, it keeps one
// of the level controller's corner flags set, re-asserted every physics step.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class ParkingManager;

class ParkingTrigger : public platform::Component {
 public:
  /// 1 drives t0, 2 t1, 3 t2, 4 t3; any other number drives none.
  int tNum = 0;
  platform::Ref<ParkingManager> tManager;

  void onInside(platform::Collider& other) override;
  void onLeave(platform::Collider& other) override;

 private:
  void set(bool inside);
};

}  // namespace carpark
