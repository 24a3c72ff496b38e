// The base of UI controls (buttons, toggles, sliders, dropdowns): whether the player can
// use it, and the tint of its target graphic in each state.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
 public:
  /// A control that is not interactable still catches pointers but does nothing.
  bool interactable = true;
  /// The graphic tinted by the state; the object's first graphic when left empty.
  Ref<Graphic> targetGraphic;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable, enabled and on an active object.
  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  /// Pressed while a pointer that pressed it is over it; highlighted while one hovers.
  SelectionState state() const;
  /// The colour for the current state, multiplied into the target graphic's colour.
  Color currentTint() const;

  void onCreate() override;
  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType /*type*/, const PointerEventData& /*data*/) override {}
};

}  // namespace platform
