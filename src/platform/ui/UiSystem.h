// Small helpers the UI shares between its components.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Screen.h"

namespace platform {

/// The screen size the UI lays out against: the window's drawable area in pixels.
inline Vec2 uiScreenSize(Engine& engine) {
  return Screen::of(engine).size();
}

}  // namespace platform
