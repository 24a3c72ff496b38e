// A minimal scene loader for a menu screen: a loading indicator and a quit button.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class MainMenu : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> Loading;

  /// Shows Loading and replaces the current scene with `name`.
  void LoadLevel(std::string name);
  void Exit();
};

}  // namespace carpark
