// On the neon object of every car template (tagged "Neon"): the neon's material and
// palette; at start it lights the neon in the colour stored for its car, 0 to 7.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Material;
}

namespace carpark {

class NeonColorLoader : public platform::Component {
 public:
  std::vector<platform::Color> Colors;
  /// The neon's material; the car gets its own copy when the loader is created.
  std::shared_ptr<platform::Material> mat;
  /// The car's number as text ("0", "1", ...).
  std::string CarID = "0";

  /// The car number CarID names, or -1 when it is not a plain decimal number.
  int carNumber() const;
  /// Lights the neon in `color` (material, glow and the neon's lights).
  void light(platform::Color color);

  void onCreate() override;
  void onStart() override;
};

}  // namespace carpark
