/*
 * Turns its own object, whatever `target` held before, by steps scaled to frame time, so frame
 * rate doesn't change the speed.
 */
#include "effects/Rotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace carpark {

using namespace platform;

void Rotator::onStart() {
  target = Ref<SceneObject>(&object());
}

void Rotator::onFrame() {
  if (SceneObject* t = target.get()) t->transform().rotate(dir * speed * time().deltaTime());
}

}  // namespace carpark
