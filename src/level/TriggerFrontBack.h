// The front or back volume of a parking bay: reacts only to the car's matching end marker
// (tag "Front" or "Back"), so a car parked the wrong way round never completes.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class ParkingManager;

enum class TriggerType : int32_t { Front = 0, Back = 1 };

class TriggerFrontBack : public platform::Component {
 public:
  platform::Ref<ParkingManager> manager;
  TriggerType triggerType = TriggerType::Front;

  void onEnter(platform::Collider& other) override;
  void onLeave(platform::Collider& other) override;

 private:
  void set(const platform::Collider& other, bool inside);
};

}  // namespace carpark
