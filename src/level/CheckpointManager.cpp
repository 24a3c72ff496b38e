/*
 * Moves a route forward one marker at a time. currentCheckpoint is the shared state: showOnly
 * makes the visible marker match it, and the indicators are then aimed at the same one. Start
 * handles the first marker and NextCheckpoint each later one.
 */
#include "level/CheckpointManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "vehicle/FlashLight.h"

namespace carpark {

void CheckpointManager::onStart() {
  startRoutine(Start(), "Start");
}

platform::Routine CheckpointManager::Start() {
  showOnly(currentCheckpoint);
  co_await platform::EndOfFrame();
  platform::SceneObject* player = scene().findWithTag("Player");
  fLight = player ? player->getComponentInChildren<FlashLight>() : nullptr;
  if (!fLight) {
    platform::logWarning("CheckpointManager '" + object().path() +
                         "': the player car has no indicators");
    // The route still works without indicators: the first marker is already shown, and
    // NextCheckpoint tests fLight before aiming.
    co_return;
  }
  const int count = static_cast<int>(checkpoints.size());
  if (currentCheckpoint < 0 || currentCheckpoint >= count || !checkpoints[currentCheckpoint])
    co_return;
  fLight->SetTarget(checkpoints[currentCheckpoint].get());
  fLight->isActive = true;
}

void CheckpointManager::NextCheckpoint() {
  const int count = static_cast<int>(checkpoints.size());
  // Capped at the count, which matches no marker: with 3 checkpoints, the step from 2 gives 3,
  // showOnly hides them all, and further calls stay at 3.
  currentCheckpoint = std::min(currentCheckpoint + 1, count);
  showOnly(currentCheckpoint);
  if (currentCheckpoint < count && checkpoints[currentCheckpoint] && fLight)
    fLight->SetTarget(checkpoints[currentCheckpoint].get());
}

int CheckpointManager::indexOf(const platform::SceneObject& checkpoint) const {
  for (size_t i = 0; i < checkpoints.size(); ++i)
    if (checkpoints[i].get() == &checkpoint) return static_cast<int>(i);
  return -1;
}

void CheckpointManager::showOnly(int index) {
  for (size_t i = 0; i < checkpoints.size(); ++i)
    if (platform::SceneObject* c = checkpoints[i].get()) c->setActive(static_cast<int>(i) == index);
}

}  // namespace carpark
