/*
 * Keeps an on/off state in step with its check mark: a click on an interactable toggle goes
 * through setIsOn(), which stores the state and updates the graphic before calling bindings, then
 * handlers.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace platform {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  showGraphic();
  invokeAll(onValueChanged, OpArg(on));
  // Copied so that a handler may add another during the loop.
  const auto handlers = handlers_;
  for (auto& h : handlers) h(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::onCreate() {
  Selectable::onCreate();
  showGraphic();
}

bool Toggle::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerClick || Selectable::handlesPointer(type);
}

void Toggle::onPointerEvent(PointerEventType type, const PointerEventData& /*data*/) {
  if (type == PointerEventType::PointerClick && isInteractable()) setIsOn(!isOn_);
}

}  // namespace platform
