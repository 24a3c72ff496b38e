// Makes a trailer's lamp lenses glow while their lamps are lit. The car's lamp logic writes
// only the lamps' light intensity once the trailer is hitched (its tail-lamp material stays
// the car's own), so each lens here follows its own lamp: the "Glow" child of each lamp.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Light;
}

namespace carpark {

class LampGlow : public platform::Component {
 public:
  /// The lamps whose "Glow" children follow them.
  std::vector<platform::Ref<platform::Light>> lamps;
  /// The lens material's "_Intensity" for a lit lamp (0.1: fully lit, as the car's).
  float litIntensity = 0.1f;

  void onLateFrame() override;

 private:
  std::vector<float> shown_;
};

}  // namespace carpark
