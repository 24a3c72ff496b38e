// A scene's background sound (wind, water, birds, distant traffic): its source loops while
// the "Ambient sound" setting is on ("AmbientSound" stored as 3, as the first run writes)
// and stays silent while it is off. The settings panel's switch applies to every loop of
// the scene at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Engine;
}  // namespace platform

namespace carpark {

class AmbientLoop : public platform::Component {
 public:
  /// The looping source; the object's own AudioSource when not set.
  platform::Ref<platform::AudioSource> source;

  void onStart() override;
  /// Plays or stops the source by the stored switch.
  void apply();

  /// apply() on every ambient loop of the active scene.
  static void applyAll(platform::Engine& engine);
};

}  // namespace carpark
