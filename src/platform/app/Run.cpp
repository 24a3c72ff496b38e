#include "platform/app/Run.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app/LinkOpener.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/input/InputModule.h"
#include "platform/render/Model.h"
#include "platform/render/RenderModule.h"

namespace platform {

void installHeadless(Engine& engine) {
  InputModule::install(engine);
  RenderModule::installHeadless(engine);
  // Nothing reads a model's pictures without a screen, so they stay encoded.
  decodeModelPicturesWhenRead(true);
  engine.setRepeatableLoads(true);
  // A run without a screen never starts a browser; the address still goes to the log.
  engine.provide(std::make_unique<LinkOpener>([](const std::vector<std::string>& argv) {
    logInfo("Would open " + argv.back());
    return true;
  }));
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

int runGame(Engine& engine, const RunOptions& options) {
  Window* window = engine.findModule<Window>();
  const bool shoot = !options.screenshot.empty();
  if (shoot && !window) {
    logError("A screenshot needs a window; this run has none");
    return 1;
  }
  if (!window) {
    int frames = options.frames;
    if (frames < 0) {
      double seconds = options.seconds >= 0 ? options.seconds : options.headlessDefaultSeconds;
      frames = static_cast<int>(std::ceil(seconds / Time::kHeadlessFrameStep - 1e-9));
    }
    engine.runFrames(frames);
    return 0;
  }

  if (shoot) window->setCapture(true);
  using Clock = std::chrono::steady_clock;
  struct Loop {
    Engine& engine;
    RunOptions options;
    int frames = 0;
    double elapsed = 0.0;
    double step = Time::kHeadlessFrameStep;
    Clock::time_point last = Clock::now();
    // One frame; false once the run is over.
    bool next() {
      if (engine.quitRequested()) return false;
      if (options.frames >= 0 && frames >= options.frames) return false;
      if (options.seconds >= 0 && elapsed >= options.seconds - 1e-9) return false;
      FramePacer* pacer = engine.find<FramePacer>();
      if (!pacer || !pacer->runFrame(engine, step)) engine.frame(step);
      ++frames;
      elapsed += step;
      const Clock::time_point now = Clock::now();
      step = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.25);
      step = std::round(step * 1e4) / 1e4;
      last = now;
      return true;
    }
  };
#ifdef __EMSCRIPTEN__
  // The page owns the loop: it calls back once per display frame, and this call leaves by
  // unwinding to the page, so the callers' locals are gone before the first frame: what the
  // frames use must live on the heap (main keeps its run so).
  static Loop* loop = nullptr;
  loop = new Loop{engine, options};
  emscripten_set_main_loop(
      [] {
        // Nothing above catches here: the page calls this from its own loop.
        try {
          if (loop->next()) return;
          emscripten_cancel_main_loop();
          if (loop->options.afterLastFrame) loop->options.afterLastFrame();
        } catch (const std::exception& e) {
          emscripten_cancel_main_loop();
          logError(std::string("The game stopped: ") + e.what());
        }
      },
      0, 1);
  return 0;
#else
  Loop loop{engine, options};
  while (loop.next()) {
  }
  if (options.afterLastFrame) options.afterLastFrame();
#endif
  if (!shoot) return 0;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!window->lastFrame(rgba, w, h)) {
    logError("No frame was drawn, so there is no screenshot");
    return 1;
  }
  if (!writePng(options.screenshot, w, h, rgba)) {
    logError("Cannot write the screenshot to " + options.screenshot.string());
    return 1;
  }
  logInfo("Screenshot " + std::to_string(w) + "x" + std::to_string(h) + " written to " +
          options.screenshot.string());
  return 0;
}

}  // namespace platform
