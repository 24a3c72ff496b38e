// The player-car spawner: sits on a start marker in a gameplay scene and, when the marker
// is created, clones the car template chosen under "CarID" at the marker's pose, unless a
// "Player" object is already there.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TemplateRef.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class VehicleLoader : public platform::Component {
 public:
  /// Car templates by car number.
  std::vector<platform::TemplateRef> Vehicle;

  /// The car this spawner made, or null (none made, or it is gone).
  platform::SceneObject* spawned() const { return spawned_.get(); }

  void onCreate() override;

 private:
  platform::Ref<platform::SceneObject> spawned_;
};

}  // namespace carpark
