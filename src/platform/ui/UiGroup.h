// A panel's way onto the screen: for `fadeSeconds` of real time after it is shown,
// everything drawn under this object fades in from transparent and slides in from `slide`
// canvas units away, easing out. `alpha` multiplies every graphic under the object at any
// time (a panel can be dimmed as a whole).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class UiGroup : public Component {
 public:
  float alpha = 1;
  /// 0 shows the panel at once.
  float fadeSeconds = 0.2f;
  Vec2 slide{0, -30};

  /// 0 as the panel is shown, 1 once it has arrived.
  float progress() const { return progress_; }
  /// The product of the alphas of the enabled groups on `object` and above it.
  static float alphaAbove(const SceneObject& object);

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void apply(float t);

  double shownAt_ = 0;
  float progress_ = 1;
  float baseAlpha_ = 1;
  Vec2 rest_;
  bool placed_ = false;
};

}  // namespace platform
