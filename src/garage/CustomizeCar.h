// The customisation panel's own paint stepper for one material, and the forwarding of the
// panel's next/previous colour buttons to the paint of the car on show.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): PevColor.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Material;
class SceneObject;
}  // namespace platform

namespace carpark {

class CustomizeCar : public platform::Component {
 public:
  std::vector<platform::Color> carColor;
  std::shared_ptr<platform::Material> carMat;
  int index = 0;
  /// Not read by any operation.
  platform::Ref<platform::SceneObject> car;

  void NextCar();
  void Previous();
  /// Step the paint of the car on show (ColorLoader's instance).
  void NextColor();
  void PevColor();

  /// Each time the panel is shown: index = "CarColor", applied.
  void onEnable() override;

 private:
  void storeAndApply();
};

}  // namespace carpark
