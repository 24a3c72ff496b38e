// Running the game: the frame loop of a windowed or a headless engine, with its limits,
// and the headless set-up (input, and the renderer with no screen).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

struct RunOptions {
  /// Stop after this many frames (-1: no limit).
  int frames = -1;
  /// Stop once this many seconds of frames have run (-1: no limit): real seconds in a
  /// window, 1/60 s frames headless.
  double seconds = -1.0;
  /// Headless runs without either limit last this long.
  double headlessDefaultSeconds = 10.0;
  /// Write the last frame here as a PNG (windowed runs only).
  std::filesystem::path screenshot;
  /// Called once the last frame has run. The browser build's runGame returns before the
  /// first frame (the page then calls each frame), so what follows a run goes here.
  std::function<void()> afterLastFrame;
};

/// Decides what a windowed frame runs (an engine service). A replay being watched runs
/// its recorded frames at the viewer's speed instead of one frame of real time.
class FramePacer {
 public:
  virtual ~FramePacer() = default;
  /// Called before each windowed frame with the real seconds since the last one. False: run
  /// one ordinary frame of `realSeconds`. True: this call ran the frame itself (some
  /// recorded frames, or engine.present() to show the scene standing still).
  virtual bool runFrame(Engine& engine, double realSeconds) = 0;
};

/// Adds input, the renderer with the headless backend (cameras still cull, renderers
/// still get visibility steps, screen layers are still built) and a link opener that only
/// logs.
void installHeadless(Engine& engine);

/// Runs frames until the game quits, the window closes or a limit is reached. With a
/// Window installed, frames last as long as they take, in whole tenths of a millisecond
/// (so a recording can keep them in a few bits; a pause longer than 0.25 s counts as
/// 0.25 s), and a FramePacer service may run them instead; otherwise each is 1/60 s. Returns 0, or 1 with a log line when the
/// screenshot cannot be taken or written.
int runGame(Engine& engine, const RunOptions& options);

/// Writes RGBA pixels (rows top to bottom) as a PNG. False when the file cannot be written
/// or the size does not match the pixels.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba);

}  // namespace platform
