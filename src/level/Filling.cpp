/*
 * Advances a fill image by two separate routes: a per-frame share of game time, and a routine that
 * adds growing steps in real time.
 */
#include "level/Filling.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace carpark {

namespace {
platform::Image* imageOf(const platform::Ref<platform::SceneObject>& o) {
  return o ? o->getComponent<platform::Image>() : nullptr;
}
}  // namespace

void Filling::onEnable() {
  if (loadingfill) loadingfill->setActive(true);
}

void Filling::onFrame() {
  if (platform::Image* image = imageOf(loadingfill))
    image->setFillAmount(image->fillAmount() + Fillvalue * time().deltaTime());
}

platform::Routine Filling::filling() {
  platform::Image* image = imageOf(loadingfill);
  // With Fillvalue at zero or below, k would never reach 1 and the loop would not end.
  if (!image || image->fillAmount() == 1.0f || !(Fillvalue > 0)) co_return;
  // The running k is added, not Fillvalue, so growth speeds up: 0.25 adds 0, 0.25, 0.5, then 0.75.
  for (float k = 0; k < 1; k += Fillvalue) {
    if (platform::Image* i = imageOf(loadingfill)) i->setFillAmount(i->fillAmount() + k);
    co_await platform::WaitRealSeconds(0.2);
  }
}

}  // namespace carpark
