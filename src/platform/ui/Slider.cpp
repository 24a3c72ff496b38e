/*
 * Keeps one number within a range and shows it through the anchors of the fill and the handle. A
 * pointer position becomes a fraction of the track, then goes through setNormalizedValue() and
 * setValue(), so it is clamped, rounded and announced like a value set from code. Each write of
 * the stored value is followed by updateVisuals(), which reads it back as a fraction.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

float Slider::clampValue(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Replaced here because NaN equals nothing, itself included: once stored, it would make
  // setValue() see a change on each call.
  if (std::isnan(v)) v = lo;
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v) {
  v = clampValue(v);
  // The anchors are refreshed even for an equal value, since the range and direction are public
  // and may have changed.
  if (v == value_) {
    updateVisuals();
    return;
  }
  value_ = v;
  updateVisuals();
  invokeAll(onValueChanged, OpArg(v));
  // A copy, so a handler may add another without upsetting the loop; the newcomer first runs at
  // the next change.
  const auto handlers = handlers_;
  for (auto& h : handlers) h(v);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  return InverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float t) {
  setValue(LerpUnclamped(minValue, maxValue, std::isnan(t) ? 0.0f : Clamp01(t)));
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis =
      (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0
                                                                                               : 1;
  auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (UiRect* fill = fillRect.get()) {
    // With t = 0.3 the fill spans 0 to 0.3 along the axis, or 0.7 to 1 when reversed.
    Vec2 lo{0, 0}, hi{1, 1};
    if (reversed)
      setAxis(lo, 1.0f - t);
    else
      setAxis(hi, t);
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (UiRect* handle = handleRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    const float at = reversed ? 1.0f - t : t;
    setAxis(lo, at);
    setAxis(hi, at);
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::onCreate() {
  Selectable::onCreate();
  value_ = clampValue(value_);
  updateVisuals();
}

bool Slider::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::Drag || Selectable::handlesPointer(type);
}

void Slider::setFromPointer(Vec2 screenPoint) {
  // The track is the fill's parent when there is one (the fill area), else the slider.
  const SceneObject* track = &object();
  if (UiRect* fill = fillRect.get(); fill && fill->object().parent())
    track = fill->object().parent();
  const RectLayout layout = layoutOf(*track);
  Vec2 local;
  if (!layout.toLocal(screenPoint, local)) return;
  const Rect& r = layout.rect;
  const bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // A point 30 into a track 120 wide gives 0.25, or 0.75 once reversed below.
  float t = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0.0f)
                       : (r.height > 0 ? (local.y - r.y) / r.height : 0.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
    t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::onPointerEvent(PointerEventType type, const PointerEventData& data) {
  if (!isInteractable()) return;
  if (type == PointerEventType::PointerDown || type == PointerEventType::Drag)
    setFromPointer(data.position);
}

}  // namespace platform
