/*
 * Hands one registry, or one asset table, to the platform's subsystems and then to the game's own,
 * and each adds its entries. Neither function keeps state or returns a result, so the calls listed
 * here decide what scene data can name: a new subsystem needs its call added here.
 */
#include "game/RegisterComponents.h"

#include "ads/AdsComponents.h"
#include "camera/CameraComponents.h"
#include "effects/EffectsAssets.h"
#include "effects/EffectsComponents.h"
#include "garage/GarageComponents.h"
#include "level/LevelComponents.h"
#include "menu/MenuComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/data/Assets.h"
#include "platform/data/Registry.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "replay/ReplayComponents.h"
#include "vehicle/DriverInputComponents.h"
#include "vehicle/OverlayPictures.h"
#include "vehicle/ParticlePictures.h"
#include "vehicle/VehicleComponents.h"

namespace carpark {

void registerAllComponents(platform::Registry& registry) {
  (void)registry;
  platform::registerPhysicsComponents(registry);
  platform::registerRenderComponents(registry);
  platform::registerAudioComponents(registry);
  platform::registerUiComponents(registry);
  registerCameraComponents(registry);
  registerVehicleComponents(registry);
  registerDriverInputComponents(registry);
  registerLevelComponents(registry);
  registerGarageComponents(registry);
  registerMenuComponents(registry);
  registerAdsComponents(registry);
  registerEffectsComponents(registry);
  // The replay function sits in a nested namespace, so it needs its qualifier, unlike the game
  // calls above.
  replay::registerReplayComponents(registry);
}

void registerAllAssets(platform::Assets& assets) {
  (void)assets;
  platform::installRenderAssets(assets);
  platform::installAudioAssets(assets);
  platform::installUiAssets(assets);
  // The overlay and particle pictures belong to the vehicle folder but need their own calls,
  // because registerVehicleComponents receives only the registry.
  installDriverOverlayPictures(assets);
  installParticlePictures(assets);
  installGarageAssets(assets);
  installEffectsAssets(assets);
}

}  // namespace carpark
