/*
 * Passes each call on to the given object or the engine and keeps no state; the panel methods
 * ignore a null target.
 */
#include "menu/PhoneMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace carpark {

void PhoneMenu::SetTrue(platform::SceneObject* target) {
  if (target) target->setActive(true);
}

void PhoneMenu::SetFalse(platform::SceneObject* target) {
  if (target) target->setActive(false);
}

void PhoneMenu::ToggleObject(platform::SceneObject* target) {
  if (target) target->setActive(!target->activeSelf());
}

void PhoneMenu::LoadLevel(std::string name) {
  engine().loadScene(name);
}

}  // namespace carpark
