// Spins a node about its own axes: `dir` Euler degrees per second per unit of `speed`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace carpark {

class Rotator : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target;
  platform::Vec3 dir;
  float speed = 100.0f;

  void onStart() override;
  void onFrame() override;
};

}  // namespace carpark
