// Hands the player car to the driver in scenes without a level (test tracks, demo lots):
// switches the car's control on every frame, as a running level does.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class VehicleController2017;

class FreeDrive : public platform::Component {
 public:
  void onFrame() override;

 private:
  platform::Ref<VehicleController2017> car_;
};

}  // namespace carpark
