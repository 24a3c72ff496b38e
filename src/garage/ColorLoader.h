// On every car template: the car's paint material and paint palette. At start it paints
// the car with the colour stored for it (when that index is in the palette); next and
// previous step the paint through the palette.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Material;
}

namespace carpark {

class ColorLoader : public platform::Component {
 public:
  /// The loader created last: the car on show, which the colour buttons step.
  inline static platform::Ref<ColorLoader> instance;
  std::vector<platform::Color> Colors;
  /// The car's paint; the car gets its own copy when the loader is created.
  std::shared_ptr<platform::Material> mat;
  /// Despite the name, the current paint index into Colors.
  int CarID = 0;
  /// The template's car number for its stored paint; -1 takes "CarID".
  int carIndex = -1;

  void NextCar();
  void Previous();
  /// Sets the paint to palette entry `index` (outside the palette: nothing).
  void paint(int index);

  void onCreate() override;
  void onStart() override;

 private:
  void storeAndApply();
};

}  // namespace carpark
