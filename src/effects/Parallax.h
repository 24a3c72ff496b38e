// A background that drifts sideways: the texture offset's x runs from `start` at
// `speed` texture widths per second of game time; its y stays as set. The offset is
// applied to the material of the renderer on the same object (the UI image has no
// texture offset of its own).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace carpark {

class Parallax : public platform::Component {
 public:
  float speed = 0.5f;
  float start = 0.0f;
  platform::Vec2 offset;

  void onFrame() override;
};

}  // namespace carpark
