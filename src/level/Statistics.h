// The statistics panel: passes, failures, passed levels, collisions, coins and experience.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

namespace carpark {

class Statistics : public platform::Component {
 public:
  platform::Ref<platform::Text> TotalPassed, TotalFailed, PassedLevels, TotalCollisions;
  /// "1403 $".
  platform::Ref<platform::Text> TotalScores;
  platform::Ref<platform::Text> levelXpTXT;
  /// Set to "LevelXP", within its scene-set range.
  platform::Ref<platform::Slider> levelXP;

  /// Reads the store into the labels (also when the panel starts).
  void LoadState();

  void onStart() override;
};

}  // namespace carpark
