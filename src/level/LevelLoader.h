// Shows the layout of the stored level and hides the others when the gameplay scene
// starts. A stored level outside the layouts is clamped once and written back.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class LevelLoader : public platform::Component {
 public:
  inline static platform::Ref<LevelLoader> instance;

  /// One layout per level, indexed by level number.
  std::vector<platform::Ref<platform::SceneObject>> Levels;
  /// Put before every result key of this scene's levels: empty for the day lot, "Night" for
  /// the night lot, whose results must not land on the day lot's records.
  std::string keyPrefix;

  int levelCount() const { return static_cast<int>(Levels.size()); }
  /// The layout shown (-1 before the scene started or without layouts).
  int shownLevel() const { return shown_; }

  void onCreate() override;

 private:
  int shown_ = -1;
};

}  // namespace carpark
