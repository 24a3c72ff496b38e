// Registers the replay components (the ghost, its settings switch, the replay viewer).
#pragma once

namespace platform {
class Registry;
}

namespace carpark::replay {

void registerReplayComponents(platform::Registry& registry);

}  // namespace carpark::replay
