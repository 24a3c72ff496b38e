// What scene data may name of the driver's controls: the input component, the on-screen
// wheel, the horn and the control-selection panel.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerDriverInputComponents(platform::Registry& registry);

}  // namespace carpark
