/*
 * Derives a control's look from the event system each time it is asked, storing no state of its
 * own. bindTarget registers the control with its graphic, which then pulls the tint or sprite
 * while drawing.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

SelectionState Selectable::state() const {
  // Tested first, so a disabled control ignores hovering and pressing.
  if (!interactable) return SelectionState::Disabled;
  const EventSystem* events = scene().findService<EventSystem>();
  if (!events) return SelectionState::Normal;
  const bool hovered = events->isHovered(object());
  // Pressed also needs the hover, so a press dragged off the control shows as Normal.
  if (hovered && events->isPressed(object())) return SelectionState::Pressed;
  return hovered ? SelectionState::Highlighted : SelectionState::Normal;
}

Color Selectable::currentTint() const {
  // White leaves the graphic's colour unchanged when multiplied in; a pressed 0.78 would turn a
  // component of 0.5 into 0.39.
  if (transition != Transition::ColorTint) return Color::white();
  switch (state()) {
    case SelectionState::Normal:
      return normalColor;
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Disabled:
      return disabledColor;
  }
  return normalColor;
}

std::shared_ptr<Texture> Selectable::currentSprite() const {
  if (transition != Transition::SpriteSwap) return nullptr;
  switch (state()) {
    case SelectionState::Normal:
      // With nullptr, Image::draw keeps the image's own sprite.
      return nullptr;
    case SelectionState::Highlighted:
      return highlightedSprite;
    case SelectionState::Pressed:
      return pressedSprite;
    case SelectionState::Disabled:
      return disabledSprite;
  }
  return nullptr;
}

void Selectable::bindTarget() {
  // Fills only an empty target, so one chosen explicitly is kept when onStart binds again.
  if (!targetGraphic) targetGraphic = Ref<Graphic>(object().getComponent<Graphic>());
  if (Graphic* g = targetGraphic.get()) g->setTintSource(this);
}

void Selectable::onCreate() {
  bindTarget();
}

void Selectable::onStart() {
  bindTarget();
}

bool Selectable::handlesPointer(PointerEventType type) const {
  // Enter and exit drive the highlight; down and up the pressed look.
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::PointerEnter || type == PointerEventType::PointerExit;
}

}  // namespace platform
