// The pause component of a level: the start fade (pausing is ignored until it ends), the
// pause panel and its Resume, Retry and Exit. It owns the game's time scale.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): PauseMen, mobileControlls.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Text;
}

namespace carpark {

class PauseMen : public platform::Component {
 public:
  inline static platform::Ref<PauseMen> instance;

  platform::Ref<platform::SceneObject> PauseMenu;
  /// The on-screen driving controls.
  platform::Ref<platform::SceneObject> mobileControlls;
  platform::Ref<platform::SceneObject> startFade;
  platform::Ref<platform::Text> LoadingText;
  std::string garageName = "Garage";
  /// Seconds of game time the start fade lasts.
  float fadeTime = 3;

  void Pause();
  void Resume();
  /// Retry and Exit act once and restore time scale and sound before the scene changes.
  void Retry();
  void Exit();
  void SetTrue(platform::SceneObject* target);
  void SetFalse(platform::SceneObject* target);
  platform::Routine Start();

  bool started() const { return started_; }
  /// The on-screen controls are in use: no InputSystem here, or one in Mobile mode.
  bool usesMobileControls() const;
  bool paused() const { return paused_; }

  void onCreate() override;
  void onStart() override;

 private:
  bool started_ = false;
  bool paused_ = false;
  bool leaving_ = false;
};

}  // namespace carpark
