// The base of what a canvas draws and hit-tests (pictures and text): a colour, and whether
// it catches pointers. A selectable control may tint it by its state.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Selectable;

class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Whether pointers stop at this graphic (and reach its object's handlers). Hidden or
  /// disabled graphics never catch pointers.
  bool raycastTarget = true;

  /// Adds this graphic's quads, laid out as `layout`.
  virtual void draw(UiDrawContext& context, const RectLayout& layout) = 0;

  /// `color` times the tint of the enabled selectable that uses this graphic as its target,
  /// its alpha times that of the fading groups above it (UiGroup).
  Color drawColor() const;
  /// Used by Selectable: the control whose state tints this graphic (nullptr: none).
  void setTintSource(Selectable* source);
  /// The enabled selectable whose state shows on this graphic, or nullptr.
  const Selectable* stateSource() const;

 private:
  Ref<Selectable> tintSource_;
};

/// Component-wise product of two colours.
inline Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace platform
