/*
 * Waits for the watched level to be scored, then acts once and ignores later frames.
 */
#include "menu/ModeProgress.h"

#include <algorithm>

#include "level/LevelServices.h"
#include "state/Keys.h"

namespace carpark {

void ModeProgress::onLateFrame() {
  if (recorded_) return;
  if (ParkingManager* shown = ParkingManager::instance.get()) watched_ = shown;
  ParkingManager* manager = watched_.get();
  if (!manager || manager->outcome() != ParkingManager::Outcome::Scored) return;
  recorded_ = true;
  // Level ids count from 0: scoring id 4 gives 5, written only over a smaller stored count.
  const int completed = currentLevelId(*manager) + 1;
  const int stored = readInt(*this, keys::kLevelComplete);
  if (completed > stored) writeInt(*this, keys::kLevelComplete, std::max(completed, 0));
}

}  // namespace carpark
