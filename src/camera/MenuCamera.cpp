/*
 * Switches its own object off at start when the scene's name contains "Garage".
 */
#include "camera/MenuCamera.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void MenuCamera::onStart() {
  if (scene().name().find("Garage") != std::string::npos) object().setActive(false);
}

}  // namespace carpark
