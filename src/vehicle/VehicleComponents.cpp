#include "vehicle/VehicleComponents.h"

#include "platform/data/Registry.h"
#include "vehicle/VehicleLoader.h"

namespace carpark {

void registerVehicleComponents(platform::Registry& registry) {
  registry.add<VehicleLoader>("VehicleLoader").field("Vehicle", &VehicleLoader::Vehicle);
}

}  // namespace carpark
