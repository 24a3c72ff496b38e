// On every car template: the car's spoilers, entry k of Spoilers being spoiler k. At start it
// shows the spoiler stored as fitted for its car and hides the others.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class T_Spoiler : public platform::Component {
 public:
  /// The template's own car number.
  int carID = 0;
  std::vector<platform::Ref<platform::SceneObject>> Spoilers;

  /// Hides every entry of Spoilers, then sets the visibility of entry `id` (when there is
  /// one) to `state`.
  void SetSpoiler(int id, bool state);

  void onStart() override;
};

}  // namespace carpark
