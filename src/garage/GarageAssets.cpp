#include "garage/GarageComponents.h"
#include "platform/data/Assets.h"

namespace carpark {

void installGarageAssets(platform::Assets& assets) {
  (void)assets;
}

}  // namespace carpark
