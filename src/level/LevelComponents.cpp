#include "level/LevelComponents.h"

#include "platform/data/Registry.h"

namespace carpark {

void registerLevelComponents(platform::Registry& registry) {
  (void)registry;
}

}  // namespace carpark
