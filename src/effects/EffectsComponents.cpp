#include "effects/EffectsComponents.h"

#include "platform/data/Registry.h"

namespace carpark {

void registerEffectsComponents(platform::Registry& registry) {
  (void)registry;
}

}  // namespace carpark
