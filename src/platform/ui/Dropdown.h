// A choice among text options: shows the chosen option in its caption; a click opens a
// list of the options below it, over the rest of its canvas; picking one sets the value,
// and a click anywhere else closes the list unchanged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class SceneObject;
class Text;

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  /// Shows the chosen option's text.
  Ref<Text> captionText;
  /// Called on every change with the new index (int) for entries without an argument.
  Bindings onValueChanged;
  /// Height of one row of the open list, canvas units.
  float itemHeight = 30.0f;
  int itemFontSize = 14;
  Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color itemTextColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

  /// The chosen index; -1 while there are no options.
  int value() const;
  /// Clamps to the options (-1 when there are none); calls the bindings and handlers only
  /// when the index changes.
  void setValue(int index);
  void setValueWithoutNotify(int index);
  void addOnValueChanged(std::function<void(int)> handler) {
    handlers_.push_back(std::move(handler));
  }
  /// Writes the chosen option into the caption (after changing `options`).
  void refreshShownValue();

  /// Opens the list (when interactable and there are options to show).
  void show();
  /// Closes the list if open.
  void hide();
  bool isExpanded() const { return list_.get() != nullptr; }

  void onCreate() override;
  void onDisable() override;
  bool handlesPointer(PointerEventType type) const override;
  void onPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  friend struct UiFields;
  int clampIndex(int index) const;

  int value_ = 0;
  std::vector<std::function<void(int)>> handlers_;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
};

}  // namespace platform
