// The turn indicators of a car or trailer: blink the left or the right lamp toward a
// target point (the next checkpoint), switching sides when the target crosses the plane
// halfway between the lamps.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Light;
}

namespace carpark {

class FlashLight : public platform::Component {
 public:
  /// Entry 0 the left indicator, entry 1 the right one. With fewer than two, nothing blinks.
  std::vector<platform::Ref<platform::Light>> flashLights;
  /// Distances from each lamp to the target, written every frame while active.
  float distanceRight = 0;
  float distanceLeft = 0;
  /// Probe points, the two lamps' nodes (taken at the end of the first frame).
  platform::Ref<platform::SceneObject> tLeft, tRight;
  /// Point to signal toward.
  platform::Ref<platform::SceneObject> tTarget;
  /// On time and off time of a blink, seconds of game time.
  float flashTime = 0.47f;
  /// Master switch.
  bool isActive = false;
  /// Which blink routine was started last.
  bool fRight = false, fLeft = false;

  void SetTarget(platform::SceneObject* target);
  /// Blink routines: stop the other side, darken its lamp, then dark / lit for flashTime
  /// each, for good.
  platform::Routine RightFlashing();
  platform::Routine LeftFlashing();
  /// Takes the lamps' nodes as probes.
  platform::Routine Start();

  void onStart() override;
  void onFrame() override;

 private:
  platform::Routine flashing(bool right);
  void setLamp(int index, float intensity);
  bool hasLamps() const;
};

}  // namespace carpark
