// The garage stage: turns slowly about its upright axis and turns the car on show with it.
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class Turntable : public platform::Component {
 public:
  /// Degrees a second; 0 stands still.
  float speed = 12.0f;

  void onFrame() override;

 private:
  float angle_ = 0.0f;
};

}  // namespace carpark
