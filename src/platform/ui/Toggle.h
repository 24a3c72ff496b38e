// An on/off switch: a click flips it, its check mark graphic shows while it is on, and
// every change calls its onValueChanged bindings and handlers with the new state.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;

class Toggle : public Selectable {
 public:
  /// Shown while on, hidden while off (the check mark).
  Ref<Graphic> graphic;
  /// Called on every change with the new state (bool) for entries without an argument.
  Bindings onValueChanged;

  bool isOn() const { return isOn_; }
  /// Changes the state; bindings and handlers run only when it actually changes.
  void setIsOn(bool on);
  /// Changes the state without calling anyone (loading a stored setting into the widget).
  void setIsOnWithoutNotify(bool on);
  /// Adds a handler called after the bindings on each change.
  void addOnValueChanged(std::function<void(bool)> handler) {
    handlers_.push_back(std::move(handler));
  }

  void onCreate() override;
  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  friend struct UiFields;
  void showGraphic();

  bool isOn_ = true;
  std::vector<std::function<void(bool)>> handlers_;
};

}  // namespace platform
