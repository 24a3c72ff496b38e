#include "platform/ui/Button.h"

namespace platform {

void Button::click() {
  if (!isInteractable()) return;
  invokeAll(onClick);
  // A handler may add handlers; run the ones present now.
  const auto handlers = handlers_;
  for (auto& h : handlers) h();
}

bool Button::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerClick || Selectable::handlesPointer(type);
}

void Button::onPointerEvent(PointerEventType type, const PointerEventData& /*data*/) {
  if (type == PointerEventType::PointerClick) click();
}

}  // namespace platform
