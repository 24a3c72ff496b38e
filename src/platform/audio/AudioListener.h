// The ears of a scene: positioned sound is heard from the Transform of the first active
// listener. A scene that has listeners but none active and enabled hears nothing (switching
// the listener off silences the scene; sources keep their clocks). The pause switch and the
// master volume are engine-wide settings (one engine per process in the game).
#pragma once

#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
 public:
  /// Silences every source and holds it where it is; clips resume where they were. A newly
  /// loaded scene starts with the switch off again, so leaving a paused scene by any path
  /// never leaves the next one mute.
  static void setPaused(bool paused);
  static bool paused();
  /// Master volume 0..1 (clamped; not a number reads as 0), applied over every source.
  /// Kept across scene loads.
  static void setVolume(float volume);
  static float volume();
};

}  // namespace platform
