// What scene data may name of the menu folder: the menus, the app flow and the settings.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerMenuComponents(platform::Registry& registry);

}  // namespace carpark
