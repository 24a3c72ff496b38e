#include "game/GameSetup.h"

#include "platform/storage/PreferenceStore.h"
#include "state/Developer.h"

namespace carpark {

void setupEngine(platform::Engine& engine, const GameConfig& config) {
  engine.provide(platform::PreferenceStore::open(config.dataDir));
  engine.provide(std::make_unique<DeveloperSettings>(DeveloperSettings{config.developer}));
}

}  // namespace carpark
