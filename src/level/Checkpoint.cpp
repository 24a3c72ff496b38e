#include "level/Checkpoint.h"

#include "level/CheckpointManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace carpark {

void Checkpoint::onCreate() {
  man = object().getComponentInParent<CheckpointManager>();
}

void Checkpoint::onStart() {
  trans = &object();
  sizeTemp = transform().localScale().y;
  startRoutine(Pulse(), "Pulse");
}

platform::Routine Checkpoint::Pulse() {
  for (;;) {
    co_await platform::WaitSeconds(delayTime);
    state = !state;
    sizeTemp = state ? maxSize : minSize;
  }
}

void Checkpoint::onEnter(platform::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  CheckpointManager* m = man.get();
  if (!m) return;
  // A car with several colliders enters with each of them in the same step: only the
  // checkpoint being shown advances the route, and only once.
  if (m->indexOf(object()) != m->currentCheckpoint) return;
  m->NextCheckpoint();
  object().setActive(false);
}

}  // namespace carpark
