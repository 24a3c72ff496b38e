// What scene data may name of the garage folder: the car selection, the wallet, upgrades, accessories, paint, neon and number plates.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerGarageComponents(platform::Registry& registry);

}  // namespace carpark
