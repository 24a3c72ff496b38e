// The level's best pass driving beside the player as a translucent ghost: a copy of the
// player car's look (no body, no collider, so nothing hits it and no trigger sees it) that
// follows the best pass's recorded path by game time since the attempt began, and a HUD
// label with the time against it. Only while the "Ghost" setting is on, a best pass of
// this level and layout is kept, and no replay is playing.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "replay/Recording.h"

namespace platform {
class Text;
}

namespace carpark::replay {

class GhostCar : public platform::Component {
 public:
  /// Shows "GHOST +1.2 s" (behind) or "GHOST -0.8 s" (ahead).
  platform::Ref<platform::Text> deltaText;
  /// Shown with the ghost, hidden without one (deltaText's object when empty).
  platform::Ref<platform::SceneObject> label;
  /// The ghost's colour and how much of it shows (alpha).
  platform::Color color{0.55f, 0.85f, 1.0f, 0.42f};
  /// Label colours when behind and when ahead.
  platform::Color behindColor{1.0f, 0.55f, 0.35f, 1.0f};
  platform::Color aheadColor{0.45f, 1.0f, 0.55f, 1.0f};

  /// The ghost's copy of the car; null before it is built or without a ghost.
  platform::SceneObject* ghost() const { return ghost_.get(); }
  /// Seconds behind the best at the last frame (negative: ahead); empty off its line.
  std::optional<float> delta() const { return delta_; }

  void onStart() override;
  void onLateFrame() override;

 private:
  platform::Routine build();
  void showLabel(bool shown);

  std::vector<PathPoint> path_;
  double startTime_ = 0;
  platform::Ref<platform::SceneObject> ghost_;
  size_t cursor_ = 0;
  size_t match_ = 0;
  std::optional<float> delta_;
  bool frozen_ = false;
};

}  // namespace carpark::replay
