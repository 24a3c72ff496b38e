// On every car template: the car's rims, rim k being every object in Ring_k (one per
// wheel). At start it hides them all and shows the rim stored as fitted for its car.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class T_Rings : public platform::Component {
 public:
  using Objects = std::vector<platform::Ref<platform::SceneObject>>;
  /// The template's own car number.
  int carID = 0;
  Objects Ring_0, Ring_1, Ring_2, Ring_3, Ring_4, Ring_5, Ring_6, Ring_7, Ring_8, Ring_9, Ring_10;

  /// Shows (true) or hides every object of rim `id`, 0 to 10; any other id does nothing.
  void SetRing(int id, bool state);
  /// Hides every rim, 0 to 10, then shows rim `id` (the shop's preview and the start step).
  void showOnly(int id);
  /// The objects of rim `id`, or null outside 0 to 10.
  Objects* ring(int id);

  void onStart() override;
};

}  // namespace carpark
