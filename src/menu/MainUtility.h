// The garage menu: writes a new player's saved state when it is created, moves between the
// main menu, car selection, level selection, controls and exit panels, loads scenes by name,
// opens links, and carries the developer keys (erase the save, add coins).
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): PevColor.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AsyncOperation;
class SceneObject;
}  // namespace platform

namespace carpark {

class MainUtility : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> Loading;
  platform::Ref<platform::SceneObject> exitMenu;
  /// Coins a new player starts with.
  int startingScore = 1400;
  platform::Ref<platform::SceneObject> Car_Selection;
  platform::Ref<platform::SceneObject> main_menu;
  platform::Ref<platform::SceneObject> Level_Selection;
  platform::Ref<platform::SceneObject> Control_panel;

  /// The first-run defaults, before any start step of the scene.
  void onCreate() override;
  /// The developer keys, when this run honours them.
  void onFrame() override;

  void playButton();
  void BackMainmenu();
  void LevelSelection();
  void Exit_panel();
  void ExitNO();
  void Exit();
  void Controls_panel();
  void OffControls_panel();
  void NextColor();
  void PevColor();
  /// Shows Loading and loads the scene `name` in the background.
  void LoadLevel(std::string name);
  void OpenURL(std::string val);
  /// The background load LoadLevel started last (null before any).
  const std::shared_ptr<platform::AsyncOperation>& loadOperation() const { return loading_; }
  void SetTrue(platform::SceneObject* target);
  void SetFalse(platform::SceneObject* target);
  void ToggleObject(platform::SceneObject* target);

 private:
  std::shared_ptr<platform::AsyncOperation> loading_;
};

}  // namespace carpark
