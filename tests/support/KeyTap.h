// Key presses in a test world without an input module: each frame's edges are started by
// hand, as the module would start them.
#pragma once

#include "platform/input/Input.h"
#include "support/World.h"

namespace testsupport {

/// Holds `key` down for one frame of `world`, then lets it go for the next.
inline void tapKey(World& world, platform::Input& input, platform::Key key) {
  input.beginFrame(1.0f / 60.0f);
  input.setKey(key, true);
  world.frames(1);
  input.beginFrame(1.0f / 60.0f);
  input.setKey(key, false);
  world.frames(1);
}

}  // namespace testsupport
