// What scene data may name of the camera folder: the chase cameras, the camera lists and
// the garage and menu cameras.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerCameraComponents(platform::Registry& registry);

}  // namespace carpark
