// The composition root: installs every subsystem of the game into an engine (the
// preference store, input, assets, the component registry, scene sources, the window or
// the headless backends). Used by the executable and by tests that run whole scenes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/data/AssetsLocation.h"
#include "platform/render/Quality.h"

namespace carpark {

struct GameConfig {
  /// Where the preference store lives.
  std::filesystem::path dataDir;
  /// The folder the phone's "/mnt/sdcard/" maps to; empty: "sdcard" inside dataDir.
  std::filesystem::path externalStorageDir;
  /// Run without a window, sound device or GL (a fixed 1/60 s frame step).
  bool headless = true;
  /// Honour the developer keys (erase progress, add coins).
  bool developer = false;
  /// The screen in pixels: the window's drawable area, or the size a headless run lays its
  /// UI out for.
  int screenWidth = 1280;
  int screenHeight = 720;
  /// The game's assets folder (scenes, templates, pictures).
  std::filesystem::path assetsDir = platform::assetsDir();
  /// Adds further input sources (a scripted input file). Called after the window's or
  /// the headless input is installed and before the UI, so the UI sees their pointers in
  /// the frame they happen.
  std::function<void(platform::Engine&)> addInputSources;
  /// A quality tier for this run alone (benchmarks, screenshots): applied instead of the
  /// stored or measured one, and not stored.
  std::optional<platform::QualityTier> quality;
  /// Whether a windowed start without a stored tier may time the machine to pick one. Off
  /// unless asked (the executable asks for a player's start), so tests, benchmarks and
  /// scripted runs draw at Medium whatever the machine's load, and store nothing.
  bool measureQuality = false;
};

/// Installs the scene data alone: the asset table, the component registry with every
/// game component, the JSON scene sources and the build list from `config.assetsDir`.
/// Enough for loading and checking scenes; setupEngine calls it.
void setupSceneData(platform::Engine& engine, const GameConfig& config);

/// Installs the game's services into `engine`. Throws std::runtime_error when the data
/// folder cannot be used at all (a damaged store file is moved aside, not an error).
void setupEngine(platform::Engine& engine, const GameConfig& config);

/// The car of every level drives itself; `demo` also moves on from level to level by the
/// panels' buttons (a windowed demonstration).
void enableAutopilot(platform::Engine& engine, bool demo);

/// Adds a person on foot, walked by the keys, to `scene`. Once it stands there it alone
/// takes the input (the car's controls are switched off, the car held by its hand brake)
/// and the level's countdown stops.
void addWalker(platform::Scene& scene);

}  // namespace carpark
