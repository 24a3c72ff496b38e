// On every car template: the car's roofs, entry k of Roofs being roof k. At start it
// shows the roof stored as fitted for its car and hides the others.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class T_Roof : public platform::Component {
 public:
  /// The template's own car number.
  int carID = 0;
  std::vector<platform::Ref<platform::SceneObject>> Roofs;

  /// Hides every entry of Roofs, then sets the visibility of entry `id` (when there is
  /// one) to `state`.
  void SetRoof(int id, bool state);

  void onStart() override;
};

}  // namespace carpark
