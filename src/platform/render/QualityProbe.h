// A short measurement of what this machine's GL costs: a small lot (a shadowed ground, a
// row of paint and chrome shapes, the sun and two lamps) drawn with the physically based
// shading off-screen a few times, each draw waited for. A first start uses it to pick a
// quality tier without showing anything.
#pragma once

#include <optional>

#include "platform/core/Engine.h"

namespace platform {

struct QualityProbeOptions {
  /// The off-screen picture's size in pixels (that of the window the game will draw).
  int width = 1280;
  int height = 720;
  /// Timed draws after one untimed draw, which builds the shader programs.
  int frames = 4;
  /// Wall-clock limit for the whole probe, the untimed draw included: it stops early with
  /// what it has; when the untimed draw alone took longer, its time is the measure.
  double budgetSeconds = 0.25;
};

struct QualityProbeResult {
  /// The median of the timed draws, in milliseconds.
  double milliseconds = 0.0;
  /// How many draws were timed (or 1 for the untimed one standing in), and the probe's
  /// whole wall-clock time in seconds.
  int frames = 0;
  double seconds = 0.0;
};

/// Draws the probe at the engine's present Quality; nullopt when the engine has no render
/// module or its backend draws nothing (a headless run).
std::optional<QualityProbeResult> measureProbeFrame(Engine& engine,
                                                    const QualityProbeOptions& options = {});

}  // namespace platform
