// Panel switching and scene loading for the phone-style menu screen.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class PhoneMenu : public platform::Component {
 public:
  void SetTrue(platform::SceneObject* target);
  void SetFalse(platform::SceneObject* target);
  void ToggleObject(platform::SceneObject* target);
  /// Replaces the current scene with `name`, without a loading indicator.
  void LoadLevel(std::string name);
};

}  // namespace carpark
