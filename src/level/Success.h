// The level-complete sequence: while the car stands fully in the bay it freezes the car
// and fills the parking sign (2.5 s), then shows the celebration and, 7 s later, the
// complete panel with Next, Retry and Exit, but only for an attempt that was scored.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): Completepanel, Next_BUtton, loadingPsign.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Text;
}

namespace carpark {

class ParkingManager;

class Success : public platform::Component {
 public:
  inline static platform::Ref<Success> instance;

  platform::Ref<platform::Text> LoadingTXT;
  /// The parking sign, with a filled Image on it.
  platform::Ref<platform::SceneObject> loadingPsign;
  platform::Ref<platform::SceneObject> Completepanel;
  platform::Ref<platform::SceneObject> Next_BUtton;
  /// Celebration effects, each with a sound source.
  std::vector<platform::Ref<platform::SceneObject>> particles;
  /// The level controller (object tagged "Manager"), found at start.
  platform::Ref<ParkingManager> manager;
  std::string garageName = "Garage";

  /// Next: "LevelID" + 1 and the scene again. Retry: the scene again. Exit: garageName.
  /// Each acts once; all restore time scale and sound.
  void Continue();
  void Retry();
  void Exit();
  /// Shows or hides the controller's Helper.
  void ActiveHelper();
  /// The per-frame fill step.
  void filling();
  /// Waits 7 s, then shows ads and the panel if the attempt was scored.
  platform::Routine Completedpanel();
  platform::Routine Start();

  bool isFilled() const { return isFilled_; }

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  ParkingManager* liveManager() const;
  bool leave();

  bool isFilled_ = false;
  bool leaving_ = false;
};

}  // namespace carpark
