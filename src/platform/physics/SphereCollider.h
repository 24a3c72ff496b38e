// A sphere collider of `radius` metres around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;

  ShapeDesc shape() const override {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
  }
};

}  // namespace platform
