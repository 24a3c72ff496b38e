// What scene data may name of the level folder: the level controller, bay zones, checkpoints,
// collision penalties, panels and level selection.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerLevelComponents(platform::Registry& registry);

}  // namespace carpark
