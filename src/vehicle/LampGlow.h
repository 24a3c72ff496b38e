// Makes lamp lenses glow while their lamps are lit: each lens is the "Glow" child of its
// lamp and follows it. The car's lamp logic writes only the lamps' light intensity for a
// hitched trailer's lamps and for its own reversing lamps (only its brake lamps have a
// material it switches), so those lenses are lit here.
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
