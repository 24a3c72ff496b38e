// A capsule collider: `height` metres end to end (at least 2 × radius) along local axis
// `direction` (0 = x, 1 = y, 2 = z), around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeDesc shape() const override {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.axis = direction;
    return d;
  }
};

}  // namespace platform
