// The game's sounds made in code, so a build needs no sound files: engine hum, gear shift,
// crash, horn, tyre squeal, indicator tick, UI click, car alarm, warning beep, hitch clank,
// win and lose jingles, purchase and refusal sounds, and a menu music loop. Each call makes a
// fresh clip; the same call always gives the same samples. Clips said to loop are seamless:
// every tone completes whole cycles in the clip, so the last sample runs on into the first.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"

namespace platform {

class Assets;

/// Sample rate of every generated clip, Hz.
inline constexpr int kGeneratedClipRate = 44100;

/// "EngineLoop": 1 s of engine hum (100 Hz firing with harmonics at pitch 1), loops, so a
/// pitch that follows the revs sweeps it from idle to redline.
std::shared_ptr<AudioClip> makeEngineLoop();
/// "GearShift": a 0.15 s mechanical clunk.
std::shared_ptr<AudioClip> makeGearShift();
/// "Crash": a 1 s noise burst with a low thump, decaying.
std::shared_ptr<AudioClip> makeCrash();
/// "Horn": 0.5 s of a two-tone car horn (420 and 500 Hz), loops while the horn is held.
std::shared_ptr<AudioClip> makeHorn();
/// "Skid": 1 s of tyre squeal (a wavering band around 1.1 kHz over rough hiss), loops for as
/// long as a wheel slides.
std::shared_ptr<AudioClip> makeSkid();
/// "Indicator": a 0.04 s relay tick.
std::shared_ptr<AudioClip> makeIndicator();
/// "Click": a 0.025 s UI click (button taps).
std::shared_ptr<AudioClip> makeClick();
/// "CarAlarm": 1 s of a wailing car alarm (two sweeps a second), loops.
std::shared_ptr<AudioClip> makeCarAlarm();
/// "Warning": a 0.35 s double beep (a counted collision).
std::shared_ptr<AudioClip> makeWarning();
/// "Hitch": a 0.3 s metallic clank (a trailer coupling).
std::shared_ptr<AudioClip> makeHitch();
/// "Success": a 1.2 s rising chime (a level passed).
std::shared_ptr<AudioClip> makeSuccess();
/// "Lost": a 1.2 s falling three-note phrase (a level failed).
std::shared_ptr<AudioClip> makeLost();
/// "Buy": a 0.3 s bright two-note ding (a purchase).
std::shared_ptr<AudioClip> makeBuy();
/// "Error": a 0.3 s low buzz (a refused purchase).
std::shared_ptr<AudioClip> makeError();
/// "MenuMusic": 4 s of a gentle arpeggio over a bass note, loops.
std::shared_ptr<AudioClip> makeMenuMusic();
/// The scenes' ambient loops, 8 s each, made seamless by blending a tail made past the end
/// into the start: "AmbientWind" (dark noise in slow gusts), "AmbientWater" (small waves
/// washing on a shore), "AmbientBirds" (a few birds' whistles over rustling leaves) and
/// "AmbientTraffic" (a far town's rumble with two cars passing).
std::shared_ptr<AudioClip> makeAmbientWind();
std::shared_ptr<AudioClip> makeAmbientWater();
std::shared_ptr<AudioClip> makeAmbientBirds();
std::shared_ptr<AudioClip> makeAmbientTraffic();

/// One entry of the generated set: the asset name and its maker.
struct GeneratedClip {
  const char* name;
  std::shared_ptr<AudioClip> (*make)();
  bool loops;  ///< made to be played looping
  /// The clip's length in seconds, as its maker makes it: the asset table's clip knows its
  /// length from this alone and is made only when its samples are needed. 0: unknown, so
  /// the table makes it at once.
  double seconds = 0;
};
/// The version of the makers above. Copies kept on disk between runs are keyed by it: bump
/// it whenever a maker's samples change.
inline constexpr uint32_t kGeneratedClipsVersion = 1;
/// Every generated clip, in the order above.
std::span<const GeneratedClip> generatedClips();

/// Adds every generated clip to the asset table under its name (as
/// std::shared_ptr<AudioClip>). A clip is made when its samples are first needed (or
/// prefetched, on the background worker): read from the table's cache folder when a copy
/// of this version is there, else made and kept there.
void installAudioAssets(Assets& assets);

}  // namespace platform
