// The level-selection panel, in the garage (starting loads the gameplay scene) or in the
// pause panel (starting reloads it): locks, stars and best times per level, read once when
// the panel starts; the chosen level is stored as "LevelID" before the load.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace carpark {

class LevelSelect : public platform::Component {
 public:
  inline static platform::Ref<LevelSelect> instance;

  /// Per level, indexed by level number.
  std::vector<platform::Ref<platform::SceneObject>> Locks;
  std::vector<platform::Ref<platform::Button>> buttons;
  std::vector<platform::Ref<platform::SceneObject>> star1Level, star2Level, star3Level;
  /// Its length is the number of levels the panel describes.
  std::vector<platform::Ref<platform::Text>> bestTime;
  platform::Ref<platform::SceneObject> loading;
  bool inGarage = false;
  std::string levelName = "Day_Car";

  /// Chooses level `id` if it is unlocked.
  void SelectLevel(int id);
  /// Starts the chosen level at once.
  void SelectLevelNow();
  /// Offers the rewarded ad, stores the level and loads levelName 5 s of real time later.
  void PlayLevel();
  platform::Routine loadingfill();

  int temp() const { return temp_; }
  int tempID() const { return tempID_; }

  void onCreate() override;
  void onStart() override;

 private:
  int temp_ = 0;
  int tempID_ = 0;
  bool leaving_ = false;
};

}  // namespace carpark
