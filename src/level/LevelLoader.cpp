/*
 * Chooses the one layout to show from the stored level number as the component is created, after
 * first hiding the whole list. It also publishes itself through instance, from which other level
 * code takes the key prefix and layout count.
 */
#include "level/LevelLoader.h"

#include <string>

#include "level/LevelRules.h"
#include "level/LevelServices.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "state/Keys.h"

namespace carpark {

void LevelLoader::onCreate() {
  instance = this;
  for (auto& layout : Levels)
    if (layout) layout->setActive(false);
  if (Levels.empty()) {
    platform::logError("LevelLoader '" + object().path() + "' has no layouts");
    return;
  }
  const int stored = readInt(*this, keys::kLevelId);
  // With 10 layouts, a stored 12 becomes 9 and a stored -1 becomes 0.
  const int level = clampLevel(stored, levelCount());
  if (level != stored) {
    // Written back so that this attempt's results are filed under the level played.
    platform::logWarning("LevelLoader: LevelID " + std::to_string(stored) + " has no layout (" +
                         std::to_string(levelCount()) + "), playing level " +
                         std::to_string(level));
    writeInt(*this, keys::kLevelId, level);
  }
  // Set even when the list entry is an empty reference, in which case no layout is visible.
  shown_ = level;
  if (Levels[level]) Levels[level]->setActive(true);
}

}  // namespace carpark
