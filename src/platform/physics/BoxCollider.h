// A box collider: `size` metres on each local axis around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  Vec3 center;
  Vec3 size = Vec3::one();

  ShapeDesc shape() const override {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center;
    d.halfExtents = size * 0.5f;
    return d;
  }
};

}  // namespace platform
