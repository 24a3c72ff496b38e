// Runs bindings and C++ handlers for pointer events on its object: press, release, drag,
// click, enter and exit. The steering wheel's picture uses one for press, drag and release.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

class PointerTrigger : public Component, public PointerHandler {
 public:
  using Handler = std::function<void(const PointerEventData&)>;

  struct Entry {
    PointerEventType eventType = PointerEventType::PointerClick;
    /// Operations called for the event (with no argument), in order.
    Bindings callbacks;
    /// Called after the bindings, in order.
    std::vector<Handler> handlers;
  };

  /// Scene data: operations per event type, run before the entries of that type.
  Bindings pointerDown, pointerUp, drag, pointerClick, pointerEnter, pointerExit;
  /// Entries in the order added; an event runs every entry of its type in order.
  std::vector<Entry> triggers;

  /// Appends an entry calling `handler` for events of `type`.
  void add(PointerEventType type, Handler handler);

  /// A trigger takes every event type, so the events stop at its object.
  bool handlesPointer(PointerEventType /*type*/) const override { return true; }
  void onPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  const Bindings& bindingsFor(PointerEventType type) const;
};

}  // namespace platform
