/*
 * Raises the loading indicator before requesting the scene, and hands quitting to the engine.
 */
#include "menu/MainMenu.h"

#include "menu/MenuPanels.h"
#include "platform/core/Engine.h"

namespace carpark {

using namespace menu;

void MainMenu::LoadLevel(std::string name) {
  showPanel(Loading, true);
  engine().loadScene(name);
}

void MainMenu::Exit() {
  engine().quit();
}

}  // namespace carpark
