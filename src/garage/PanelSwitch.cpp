/*
 * Each call acts on the object or scene name it is given and keeps no state of its own; a null
 * target is ignored.
 */
#include "garage/PanelSwitch.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void PanelSwitch::SetTrue(platform::SceneObject* target) {
  if (target) target->setActive(true);
}

void PanelSwitch::SetFalse(platform::SceneObject* target) {
  if (target) target->setActive(false);
}

void PanelSwitch::LoadScene(std::string name) {
  engine().loadSceneAsync(name);
}

}  // namespace carpark
