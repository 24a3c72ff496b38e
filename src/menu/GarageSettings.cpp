/*
 * Sets the rig's active state once, at start, from the active scene's name; without a rig nothing
 * happens.
 */
#include "menu/GarageSettings.h"

#include "menu/MenuRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace carpark {

using namespace menu;

void GarageSettings::onStart() {
  if (!cameraParent) return;
  cameraParent->setActive(!isGarageScene(engine().activeScene().name(), garageSceneName));
}

}  // namespace carpark
