#include "menu/MenuComponents.h"

#include "platform/data/Registry.h"

namespace carpark {

void registerMenuComponents(platform::Registry& registry) {
  (void)registry;
}

}  // namespace carpark
