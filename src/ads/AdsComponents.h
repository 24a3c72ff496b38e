// What scene data may name of the ads folder: the ad facade, the ad units, the remote values and
// the consent screen.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerAdsComponents(platform::Registry& registry);

}  // namespace carpark
