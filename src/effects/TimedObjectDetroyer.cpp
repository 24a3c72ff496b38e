/*
 * Waits in a routine started with the component, then destroys the whole object, not just this
 * component.
 */
#include "effects/TimedObjectDetroyer.h"

#include "platform/core/Scene.h"

namespace carpark {

using namespace platform;

Routine TimedObjectDetroyer::DestroyAfter() {
  co_await WaitSeconds(destroyTime);
  scene().destroy(object());
}

void TimedObjectDetroyer::onStart() {
  startRoutine(DestroyAfter(), "DestroyAfter");
}

}  // namespace carpark
