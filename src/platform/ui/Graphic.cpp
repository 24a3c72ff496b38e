#include "platform/ui/Graphic.h"

#include "platform/ui/Selectable.h"

namespace platform {

Color Graphic::drawColor() const {
  if (const Selectable* s = tintSource_.get(); s && s->isActiveAndEnabled())
    return multiply(color, s->currentTint());
  return color;
}

void Graphic::setTintSource(Selectable* source) {
  tintSource_ = Ref<Selectable>(source);
}

}  // namespace platform
