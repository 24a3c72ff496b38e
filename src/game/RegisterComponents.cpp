#include "game/RegisterComponents.h"

#include "platform/data/Assets.h"
#include "platform/data/Registry.h"

namespace carpark {

void registerAllComponents(platform::Registry& registry) {
  (void)registry;
}

void registerAllAssets(platform::Assets& assets) {
  (void)assets;
}

}  // namespace carpark
