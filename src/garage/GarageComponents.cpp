#include "garage/GarageComponents.h"

#include "platform/data/Registry.h"

namespace carpark {

void registerGarageComponents(platform::Registry& registry) {
  (void)registry;
}

}  // namespace carpark
