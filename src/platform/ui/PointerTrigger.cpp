/*
 * Runs what is attached to a pointer event in a fixed order: the bindings for its type first, then
 * each matching entry's callbacks and handlers.
 */
#include "platform/ui/PointerTrigger.h"

namespace platform {

void PointerTrigger::add(PointerEventType type, Handler handler) {
  Entry e;
  e.eventType = type;
  e.handlers.push_back(std::move(handler));
  triggers.push_back(std::move(e));
}

const Bindings& PointerTrigger::bindingsFor(PointerEventType type) const {
  switch (type) {
    case PointerEventType::PointerDown:
      return pointerDown;
    case PointerEventType::PointerUp:
      return pointerUp;
    case PointerEventType::Drag:
      return drag;
    case PointerEventType::PointerClick:
      return pointerClick;
    case PointerEventType::PointerEnter:
      return pointerEnter;
    case PointerEventType::PointerExit:
      return pointerExit;
  }
  return pointerClick;
}

void PointerTrigger::onPointerEvent(PointerEventType type, const PointerEventData& data) {
  invokeAll(bindingsFor(type));
  // By index and on copies: a handler may append entries (they run from the next event).
  const size_t n = triggers.size();
  // The second test guards against a handler that shortens the list during the loop.
  for (size_t i = 0; i < n && i < triggers.size(); ++i) {
    if (triggers[i].eventType != type) continue;
    const Entry entry = triggers[i];
    invokeAll(entry.callbacks);
    for (auto& h : entry.handlers)
      if (h) h(data);
    // Checked after a whole entry, so a handler that disables the trigger stops later entries but
    // not the remaining handlers of its own.
    if (!isActiveAndEnabled()) return;
  }
}

}  // namespace platform
