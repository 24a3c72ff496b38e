// A lamp component: the sun (directional, lights everything, may cast the shadow), or a
// point or spot lamp that lights what is within its range (brake, reverse, indicator and
// alarm lamps). Switched with the component's enabled flag.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Scene;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  /// Brightness multiplier (0..8 is the useful range).
  float intensity = 1.0f;
  /// Point and spot: metres beyond which the lamp lights nothing.
  float range = 10.0f;
  /// Spot: the full angle of the cone, degrees.
  float spotAngle = 30.0f;
  /// The sun (the brightest directional light) casts a shadow unless this is None; Soft
  /// filters its edge more (four lookups a pixel). Point and spot lamps cast none.
  LightShadows shadows = LightShadows::None;

  /// The direction the light travels (the object's forward).
  Vec3 direction() const;
  /// Every enabled light on an active object, in creation order.
  static std::vector<Light*> allLights(const Scene& scene);
};

}  // namespace platform
