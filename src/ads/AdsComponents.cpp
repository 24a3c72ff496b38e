#include "ads/AdsComponents.h"

#include "platform/data/Registry.h"

namespace carpark {

void registerAdsComponents(platform::Registry& registry) {
  (void)registry;
}

}  // namespace carpark
