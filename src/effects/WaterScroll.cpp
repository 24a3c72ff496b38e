/*
 * Computes both offsets from the clock instead of adding steps, so at a speed of -0.07 the offset
 * after 10 seconds is -0.7 at any frame rate.
 */
#include "effects/WaterScroll.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace carpark {

using namespace platform;

void WaterScroll::onStart() {
  // A renderer assigned beforehand is kept.
  if (!rend) rend = Ref<MeshRenderer>(object().getComponent<MeshRenderer>());
}

void WaterScroll::onFrame() {
  MeshRenderer* r = rend.get();
  if (!r) return;
  Material* m = r->material();
  if (!m) return;
  const float t = static_cast<float>(time().time());
  m->setTextureOffset(name1, {t * scrollSpeed1, 0});
  m->setTextureOffset(name2, {t * scrollSpeed2, 0});
}

}  // namespace carpark
