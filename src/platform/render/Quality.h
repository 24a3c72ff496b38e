// The quality settings: anti-aliasing, texture resolution, vertical sync, the lighting
// budget and what each effect may spend. An engine-wide service; the settings panel and the
// quality tier write it, the window and the renderer read it every frame, so changes apply
// on the next frame.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Engine.h"

namespace platform {

/// The three presets the player chooses between. The numbers are what the preference
/// store holds, so they never change.
enum class QualityTier { Low = 0, Medium = 1, High = 2 };

struct Quality {
  /// The preset these settings came from (the defaults below are Medium's).
  QualityTier tier = QualityTier::Medium;

  /// Multisampling samples: 0, 2, 4 or 8 (more than the GPU offers is lowered to its most).
  int antiAliasing = 0;
  /// 0 draws textures at full size; each step halves them (up to 4).
  int masterTextureLimit = 0;
  /// Anisotropic filtering of mipmapped pictures: 1 (off) to 16, lowered to what the GPU
  /// offers; without the extension pictures are filtered as at 1.
  int anisotropy = 4;
  /// 0 = frames as fast as they come, 1 = wait for the display's refresh.
  int vSyncCount = 0;
  /// Most point and spot lamps that light a camera's view (0..16): those nearest and
  /// brightest for that camera.
  int pixelLightCount = 16;
  /// Most of those lamps that light any one object (1..16): the nearest that reach it.
  /// Each pixel pays for every lamp its object takes, so this is the lamps' real cost.
  /// Eight: at night a car alone lights five (two headlights, two brake or reversing
  /// lamps, the neon), and a road under street lamps must keep some of theirs too.
  int lampsPerObject = 8;
  /// The sun's shadow: on or off, how far from the main camera it reaches (metres), and
  /// the shadow map's size in pixels (256..4096). 1024 gives 6 cm texels over 60 m; a
  /// software GL drew the test lot 25% faster than at 2048.
  bool shadows = true;
  float shadowDistance = 60.0f;
  int shadowResolution = 1024;
  /// Share of the window's size (each way) the scene is drawn at, 0.5..1; the picture is
  /// scaled up to the window and the interface drawn over it at full size.
  float renderScale = 1.0f;
  /// Largest side of a side mirror's picture in pixels (16..1024); a mirror small on the
  /// screen draws smaller still.
  int mirrorSize = 256;
  /// A mirror's picture is drawn again every this many frames (1..8); in between it
  /// keeps its last one.
  int mirrorEveryNthFrame = 1;
  /// The scenes' own Standard materials take the physically based shading with the sky's
  /// light; off, the classic one-sun shading, about a fifth cheaper a pixel on a software GL.
  bool physicalStandard = true;
  /// Size of the floor's reflection against the window's, each way (0.25..1); 0 turns the
  /// reflection off.
  float reflectionScale = 0.5f;
  /// Shadow-map lookups per pixel for a soft shadow: 4 blurs the edge, 1 keeps it hard
  /// (and cheap). A light asking for a hard shadow always takes 1.
  int shadowFilterTaps = 4;
  /// Edge of each face of the sky's reflection cube in pixels (16..256).
  int skyCubeSize = 64;

  /// The settings of a tier. Anti-aliasing and the texture limit are the tier's defaults;
  /// the player's own stored choices are applied over them.
  static Quality preset(QualityTier tier);
  /// Takes `tier`'s preset for every field a tier chooses; vertical sync, the texture
  /// limit and the camera-wide lamp count are left as they are.
  void applyTier(QualityTier tier);

  /// "Low", "Medium", "High".
  static std::string_view tierName(QualityTier tier);
  /// The tier a stored number or a command-line word names; nullopt for anything else
  /// (an edited save, a typo), which the caller replaces with a default.
  static std::optional<QualityTier> tierFromStored(int stored);
  static std::optional<QualityTier> tierFromName(std::string_view name);

  /// The engine's settings, installed with the defaults on first use.
  static Quality& of(Engine& engine) {
    if (Quality* q = engine.find<Quality>()) return *q;
    return engine.provide(std::make_unique<Quality>());
  }
};

}  // namespace platform
