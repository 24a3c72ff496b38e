#include "effects/TimedObjectDetroyer.h"

#include "platform/core/Scene.h"

namespace carpark {

using namespace platform;

namespace {

Routine destroyAfter(Component& self, float seconds) {
  co_await WaitSeconds(seconds);
  self.scene().destroy(self.object());
}

}  // namespace

void TimedObjectDetroyer::onStart() {
  startRoutine(destroyAfter(*this, destroyTime), "DestroyAfter");
}

}  // namespace carpark
