// Pointer events as UI objects receive them, and the interface of the components that
// handle them (controls, pointer triggers).
#pragma once

#include "platform/core/Math.h"

namespace platform {

enum class PointerEventType {
  PointerDown,
  PointerUp,
  Drag,
  PointerClick,
  PointerEnter,
  PointerExit
};

/// "PointerDown", "Drag", ... for messages.
const char* pointerEventName(PointerEventType type);

struct PointerEventData {
  /// Screen pixels, origin bottom left, y up.
  Vec2 position;
  /// Movement since the pointer's previous event, pixels.
  Vec2 delta;
  /// The finger id (the mouse's left button is finger 0); the mouse's hover is -1.
  int pointerId = 0;
  /// Where this press began, pixels.
  Vec2 pressPosition;
};

/// Implemented by components that take pointer events. The event system sends an event to
/// every enabled handler on the chosen object, in component order.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Whether this handler takes `type`; objects whose handlers take none are passed over
  /// and the event goes to the nearest parent that takes it.
  virtual bool handlesPointer(PointerEventType type) const = 0;
  virtual void onPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
};

}  // namespace platform
