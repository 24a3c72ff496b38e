#include "game/GameSetup.h"

#include <algorithm>

#include "effects/WalkerSpawner.h"
#include "game/RegisterComponents.h"
#include "level/ParkingManager.h"
#include "level/TimeDown.h"
#include "menu/QualityChoice.h"
#include "platform/app/Run.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneData.h"
#include "platform/render/GlBackend.h"
#include "platform/render/QualityProbe.h"
#include "platform/render/Screen.h"
#include "platform/storage/ExternalStorage.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiModule.h"
#include "replay/ReplayService.h"
#include "state/Developer.h"
#include "state/FirstRun.h"
#include "vehicle/Autopilot.h"
#include "vehicle/InputSystem.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

void setupSceneData(platform::Engine& engine, const GameConfig& config) {
  platform::Assets& assets = engine.provide(std::make_unique<platform::Assets>());
  registerAllAssets(assets);
  platform::Registry& registry = engine.provide(std::make_unique<platform::Registry>());
  registerAllComponents(registry);
  platform::installSceneData(engine, registry, config.assetsDir);
}

void setupEngine(platform::Engine& engine, const GameConfig& config) {
  platform::PreferenceStore& store = engine.provide(platform::PreferenceStore::open(config.dataDir));
  // Before any scene: a start straight into a level must not leave the new player's values
  // to the garage menu, which would then write them over what the level stored.
  initialiseFirstRun(store);
  fillStockRoofs(store);
  // The phone's "/mnt/sdcard/" (the player's plate pictures) lives beside the save.
  engine.provide(std::make_unique<platform::ExternalStorage>(
      config.externalStorageDir.empty() ? config.dataDir / "sdcard" : config.externalStorageDir));
  engine.provide(std::make_unique<DeveloperSettings>(DeveloperSettings{config.developer}));
  setupSceneData(engine, config);
  // Sounds and pictures made in code are kept beside the save, so the next start reads them.
  // So are the shader programs the GL driver can hand out.
  if (!config.dataDir.empty()) {
    engine.find<platform::Assets>()->setCacheDir(config.dataDir / "cache");
    if (!config.headless) platform::GlBackend::setProgramCacheDir(config.dataDir / "cache");
  }
  if (config.headless) {
    platform::installHeadless(engine);
    platform::Screen& screen = platform::Screen::of(engine);
    screen.width = std::max(1, config.screenWidth);
    screen.height = std::max(1, config.screenHeight);
  } else {
    platform::WindowConfig window;
    window.width = config.screenWidth;
    window.height = config.screenHeight;
    platform::Window::open(engine, window);
  }
  // Before the first scene, so its first frame is drawn at the tier's settings. Only a
  // window measures: a headless run draws nothing to time.
  if (config.quality) {
    menu::applyQualityTier(engine, *config.quality);
  } else {
    const bool windowed = !config.headless && config.measureQuality;
    const int w = config.screenWidth, h = config.screenHeight;
    menu::chooseQualityTier(engine, [&engine, windowed, w, h]() -> std::optional<double> {
      if (!windowed) return std::nullopt;
      // Measured at the tier it would most like to give, on a quarter of the window's
      // pixels: what a frame costs grows with them, and the probe must stay short.
      platform::Quality& quality = platform::Quality::of(engine);
      const platform::Quality before = quality;
      quality.applyTier(platform::QualityTier::High);
      platform::QualityProbeOptions probe;
      probe.width = std::max(16, w / 2);
      probe.height = std::max(16, h / 2);
      const auto result = platform::measureProbeFrame(engine, probe);
      quality = before;
      if (!result) return std::nullopt;
      platform::logInfo("Quality: " + std::to_string(result->frames) + " probe frames at " +
                        std::to_string(probe.width) + "x" + std::to_string(probe.height) +
                        " in " +
                        std::to_string(result->seconds) + " s; programs linked " +
                        std::to_string(platform::GlBackend::programsCompiled()) + ", cached " +
                        std::to_string(platform::GlBackend::programsFromCache()));
      return result->milliseconds;
    });
  }
  if (config.addInputSources) config.addInputSources(engine);
  // After whatever feeds the input state, so pointer events see this frame's touches.
  platform::UiModule::install(engine);
  // Headless runs never touch a sound device; a window opens the default one and, when
  // none opens, plays on silently.
  platform::AudioModule::Options audio;
  audio.silent = config.headless;
  platform::AudioModule::install(engine, audio);
  // Every level attempt is recorded; each level's best pass is kept beside the save.
  replay::ReplayService::install(engine, config.dataDir / "replays");
}

void enableAutopilot(platform::Engine& engine, bool demo) {
  engine.provide(std::make_unique<AutopilotSettings>(AutopilotSettings{true, demo}));
}

void addWalker(platform::Scene& scene) {
  // The walker's keys are the car's keys: the car is parked with its controls off, and the
  // countdown stops, so a walk through a level neither drives nor fails it.
  WalkerSpawner::addTo(scene).onSpawn = [](platform::Scene& s) {
    for (InputSystem* controls : s.findComponents<InputSystem>(true)) {
      if (VehicleController2017* car = controls->controller.get()) car->Move(0, 0, true);
      controls->setEnabled(false);
    }
    for (ParkingManager* level : s.findComponents<ParkingManager>(true)) level->timeLimit = false;
    for (TimeDown* label : s.findComponents<TimeDown>(true)) label->setEnabled(false);
  };
}

}  // namespace carpark
