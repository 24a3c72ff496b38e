// What scene data may name of the vehicle folder: the car's components and the spawner.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerVehicleComponents(platform::Registry& registry);

}  // namespace carpark
