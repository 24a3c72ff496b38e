/*
 * Combines a graphic's own colour with its control's tint and the fading groups above it.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Selectable.h"
#include "platform/ui/UiGroup.h"

namespace platform {

Color Graphic::drawColor() const {
  Color c = color;
  // A disabled or inactive control stops tinting, so the graphic returns to its plain colour.
  if (const Selectable* s = tintSource_.get(); s && s->isActiveAndEnabled())
    c = multiply(color, s->currentTint());
  c.a *= UiGroup::alphaAbove(object());
  return c;
}

const Selectable* Graphic::stateSource() const {
  const Selectable* s = tintSource_.get();
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void Graphic::setTintSource(Selectable* source) {
  tintSource_ = Ref<Selectable>(source);
}

}  // namespace platform
