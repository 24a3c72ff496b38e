// A push button: calls its onClick bindings and handlers when a pointer goes down and up
// on it, while it is interactable.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  /// Operations called on each click, in order.
  Bindings onClick;

  /// Adds a handler called on each click after the bindings; kept for the button's life.
  void addOnClick(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  /// Clicks from code (a key standing in for the button); nothing unless interactable.
  void click();

  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  std::vector<std::function<void()>> handlers_;
};

}  // namespace platform
