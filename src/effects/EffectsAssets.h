// The materials the scene effects bring into the scenes, by the names scene data uses: the
// skies a player can choose, the spinning coin over a bay, the polished pad a night level
// starts on and the drifting cloud band behind a menu.
#pragma once

namespace platform {
class Assets;
}

namespace carpark {

/// Adds "SunsetSky", "OvercastSky", "CoinGold", "CoinFace", "PolishedStone" and
/// "DriftingClouds" (and the cloud picture "CloudBand") to `assets`. Needs the render
/// assets first (it takes their shaders by name); a shader missing leaves its materials out.
void installEffectsAssets(platform::Assets& assets);

}  // namespace carpark
