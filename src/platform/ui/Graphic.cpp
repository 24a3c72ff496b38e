#include "platform/ui/Graphic.h"

#include "platform/ui/Selectable.h"

namespace platform {

Color Graphic::drawColor() const {
  if (const Selectable* s = tintSource_.get(); s && s->isActiveAndEnabled())
    return multiply(color, s->currentTint());
  return color;
}

const Selectable* Graphic::stateSource() const {
  const Selectable* s = tintSource_.get();
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void Graphic::setTintSource(Selectable* source) {
  tintSource_ = Ref<Selectable>(source);
}

}  // namespace platform
