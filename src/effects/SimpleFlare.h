// A flare that faces the camera while on screen and widens with distance: `Positive`
// in proportion to it, `Negative` by adding to the width it started with. Beyond
// `FadeDist` the width is left alone.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace carpark {

enum class FlareType { Negative = 0, Positive = 1 };

class SimpleFlare : public platform::Component {
 public:
  FlareType flareType = FlareType::Negative;
  float multiplier = 3.0f;
  float FadeDist = 100.0f;
  bool canCompute = false;
  bool canFade = false;
  float Dist = 0.0f;
  platform::Ref<platform::SceneObject> cam;
  platform::Ref<platform::SceneObject> target;
  platform::Vec3 temp;
  bool positive = false;

  void onStart() override;
  void onVisible() override { canCompute = true; }
  void onInvisible() override { canCompute = false; }
  void onFrame() override;

 private:
  std::string lastLogged_;
};

}  // namespace carpark
