// The frame-time counter in the top-left corner: a smoothed frame time and the rate it
// gives, drawn over everything. The settings add it to the main camera's object and remove
// it again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace carpark {

class FPS : public platform::Component {
 public:
  /// Smoothed frame time, seconds; 0 until the first frame.
  float deltaTime = 0.0f;
  platform::Color color = platform::Color::white();

  /// Smooths the real frame time, so a paused game (time scale 0) still shows its rate.
  void onFrame() override;
  void onOverlay(platform::OverlayContext& context) override;
};

}  // namespace carpark
