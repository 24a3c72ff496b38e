// The size of the game's screen (the window's drawable area, or the configured size of a
// headless run). An engine-wide service kept up to date by the window.
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {

struct Screen {
  /// Pixels; at least 1 each.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;

  Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  /// The engine's screen, installed at 1280 x 720 on first use.
  static Screen& of(Engine& engine) {
    if (Screen* s = engine.find<Screen>()) return *s;
    return engine.provide(std::make_unique<Screen>());
  }
};

}  // namespace platform
