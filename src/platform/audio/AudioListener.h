// The ears of a scene: positioned sound is heard from the Transform of the first active
// listener. Also holds the master volume and the "pause all sound" switch, which are
// engine-wide settings (one engine per process in the game; tests reset them).
#pragma once

#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
 public:
  /// Silences every source and holds it where it is; clips resume where they were.
  static void setPaused(bool paused);
  static bool paused();
  /// Master volume 0..1 (clamped), applied over every source.
  static void setVolume(float volume);
  static float volume();
};

}  // namespace platform
