// A row of paint buttons in the garage: paints the car on show and stores the choice as
// the chosen car's paint.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace carpark {

class ColorPicker : public platform::Component {
 public:
  /// One colour per button, in the same order as the cars' own palettes.
  std::vector<platform::Color> Colors;

  void SetColor(int id);
};

}  // namespace carpark
