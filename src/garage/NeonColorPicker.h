// A row of neon buttons in the garage: lights the neon of the car on show and stores the
// choice for the chosen car.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace carpark {

class NeonColorPicker : public platform::Component {
 public:
  std::vector<platform::Color> Colors;

  void SetColor(int id);
};

}  // namespace carpark
