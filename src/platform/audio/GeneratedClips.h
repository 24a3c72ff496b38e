// The game's sounds made in code, so a build needs no sound files: an engine hum that
// loops, a gear-shift clunk, a crash, a two-tone horn that loops, an indicator tick and a UI
// click. Each call makes a fresh clip; the same call always gives the same samples.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

class Assets;

/// Sample rate of every generated clip, Hz.
inline constexpr int kGeneratedClipRate = 44100;

/// "EngineLoop": 1 s of engine hum (100 Hz firing with harmonics at pitch 1), seamless when
/// looped, so a pitch that follows the revs sweeps it from idle to redline.
std::shared_ptr<AudioClip> makeEngineLoop();
/// "GearShift": a 0.15 s mechanical clunk.
std::shared_ptr<AudioClip> makeGearShift();
/// "Crash": a 1 s noise burst with a low thump, decaying.
std::shared_ptr<AudioClip> makeCrash();
/// "Horn": 0.5 s of a two-tone car horn (420 and 500 Hz), seamless when looped.
std::shared_ptr<AudioClip> makeHorn();
/// "Indicator": a 0.04 s relay tick.
std::shared_ptr<AudioClip> makeIndicator();
/// "Click": a 0.025 s UI click.
std::shared_ptr<AudioClip> makeClick();

/// Adds all six to the asset table under their names (as std::shared_ptr<AudioClip>).
void installAudioAssets(Assets& assets);

}  // namespace platform
