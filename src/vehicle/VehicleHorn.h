// The car's horn: plays and stops the sound of the scene's "HornSource" object, from the
// overlay's horn button (press and release) and from the keyboard.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class AudioSource;
}

namespace carpark {

class VehicleHorn : public platform::Component {
 public:
  /// The audio source of the object named "HornSource", found at the end of the first frame.
  platform::Ref<platform::AudioSource> hornSource;

  /// Starts the horn unless it is sounding already (it is never restarted).
  void HornOn();
  /// Stops the horn if it is sounding.
  void HornOff();

  void onStart() override;

 private:
  platform::Routine findSource();
};

}  // namespace carpark
