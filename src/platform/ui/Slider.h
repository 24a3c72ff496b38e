// A value between a minimum and a maximum, shown by a fill rectangle that grows and a
// handle that moves; pressing or dragging inside it sets the value from the pointer.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  /// Stretched from the start to the value along the direction.
  Ref<UiRect> fillRect;
  /// Placed at the value.
  Ref<UiRect> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// Values are rounded to whole numbers.
  bool wholeNumbers = false;
  /// Called on every change with the new value (float) for entries without an argument.
  Bindings onValueChanged;

  float value() const { return value_; }
  /// Clamps to the range (NaN counts as the minimum) and rounds when wholeNumbers; calls
  /// the bindings and handlers only when the value changes.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  /// The value's place in the range, 0..1 (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float t);
  void addOnValueChanged(std::function<void(float)> handler) {
    handlers_.push_back(std::move(handler));
  }

  void onCreate() override;
  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  friend struct UiFields;
  float clampValue(float v) const;
  void updateVisuals();
  void setFromPointer(Vec2 screenPoint);

  float value_ = 0.0f;
  std::vector<std::function<void(float)>> handlers_;
};

}  // namespace platform
