#include "game/RegisterComponents.h"

#include "platform/data/Assets.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderComponents.h"

namespace carpark {

void registerAllComponents(platform::Registry& registry) {
  (void)registry;
  platform::registerRenderComponents(registry);
}

void registerAllAssets(platform::Assets& assets) {
  (void)assets;
  platform::installRenderAssets(assets);
}

}  // namespace carpark
