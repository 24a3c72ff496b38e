// The base of UI controls (buttons, toggles, sliders, dropdowns): whether the player can
// use it, and the tint of its target graphic in each state.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

class Graphic;
class Texture;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
/// How the state shows on the target graphic: not at all, as a tint, or as a picture
/// swapped in (the normal picture is the image's own sprite).
enum class Transition { None, ColorTint, SpriteSwap };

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
  Transition transition = Transition::ColorTint;
  /// Pictures for SpriteSwap; a state without one shows the image's own sprite.
  std::shared_ptr<Texture> highlightedSprite, pressedSprite, disabledSprite;

  /// Interactable, enabled and on an active object.
  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  /// Pressed while a pointer that pressed it is over it; highlighted while one hovers.
  SelectionState state() const;
  /// The colour for the current state, multiplied into the target graphic's colour
  /// (white unless the transition is ColorTint).
  Color currentTint() const;
  /// The picture for the current state under SpriteSwap, else nullptr.
  std::shared_ptr<Texture> currentSprite() const;

  void onCreate() override;
  /// Binds again: UI built in code sets targetGraphic after the control was created.
  void onStart() override;
  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType /*type*/, const PointerEventData& /*data*/) override {}

 private:
  void bindTarget();
};

}  // namespace platform
