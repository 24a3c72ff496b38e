/*
 * Fades and slides a panel in. onEnable records the resting place and alpha, then onFrame passes
 * the share of fadeSeconds gone by to apply until progress_ reaches 1. While that runs, apply
 * overwrites alpha and anchoredPosition, so outside changes to them are lost.
 */
#include "platform/ui/UiGroup.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"

namespace platform {

// A disabled group is skipped and so leaves the product as it was.
float UiGroup::alphaAbove(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (const auto* g = o->getComponent<UiGroup>(); g && g->isActiveAndEnabled()) a *= g->alpha;
  return a;
}

void UiGroup::onEnable() {
  if (!(fadeSeconds > 0)) return;
  if (auto* r = object().getComponent<UiRect>()) {
    rest_ = r->anchoredPosition;
    placed_ = true;
  }
  baseAlpha_ = alpha;
  shownAt_ = time().realTime();
  apply(0);
}

void UiGroup::onDisable() {
  // Put back at rest, so a panel hidden half-way opens from the same place next time.
  if (progress_ < 1) apply(1);
}

void UiGroup::onFrame() {
  if (progress_ >= 1) return;
  apply(static_cast<float>((time().realTime() - shownAt_) / fadeSeconds));
}

void UiGroup::apply(float t) {
  progress_ = Clamp01(t);
  // Cubic ease-out: at t = 0.5 this is 0.875, so a slide of -30 has 3.75 units left to go.
  const float eased = 1 - (1 - progress_) * (1 - progress_) * (1 - progress_);
  alpha = baseAlpha_ * eased;
  if (placed_)
    if (auto* r = object().getComponent<UiRect>()) r->anchoredPosition = rest_ + slide * (1 - eased);
}

}  // namespace platform
