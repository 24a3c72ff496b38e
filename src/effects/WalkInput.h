// The named buttons and axes the walk-through tools read, bound to keys and the mouse:
// "Horizontal"/"Vertical" (arrows, WASD), "Run" (either Shift), "Jump" (Space),
// "JumpMultiplier" (either Control), "Look" (the right mouse button), "Mouse X"/"Mouse Y".
#pragma once

#include <string_view>

#include "platform/input/Input.h"

namespace carpark::walk {

inline bool button(const platform::Input* input, std::string_view name) {
  using platform::Key;
  if (!input) return false;
  if (name == "Run") return input->getKey(Key::LeftShift) || input->getKey(Key::RightShift);
  if (name == "Jump") return input->getKey(Key::Space);
  if (name == "JumpMultiplier")
    return input->getKey(Key::LeftControl) || input->getKey(Key::RightControl);
  if (name == "Look") return input->getMouseButton(1);
  return false;
}

inline bool buttonDown(const platform::Input* input, std::string_view name) {
  using platform::Key;
  if (!input) return false;
  if (name == "Run") return input->getKeyDown(Key::LeftShift) || input->getKeyDown(Key::RightShift);
  if (name == "Jump") return input->getKeyDown(Key::Space);
  return false;
}

inline float axis(const platform::Input* input, std::string_view name) {
  return input ? input->getAxis(name) : 0.0f;
}

}  // namespace carpark::walk
