/*
 * Loads the scene at nextScene as soon as this one starts.
 */
#include "menu/StartUp.h"

#include "platform/core/Engine.h"

namespace carpark {

void StartUp::onStart() {
  engine().loadScene(nextScene);
}

}  // namespace carpark
