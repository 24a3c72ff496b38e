// Watching a replay: REPLAY on the complete panel plays the attempt just made; while it
// plays, the driving controls and the pause button step aside for a bar with pause, ×0.5,
// ×1, ×2 and a camera button that goes through the game's cameras (chase, far, top,
// orbit, cockpit) and a cinematic one: the main camera, no longer following, cutting
// between fixed points around the lot and turning to keep the car in view.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {
class CameraManager;
}

namespace carpark::replay {

class ReplayViewer : public platform::Component {
 public:
  /// The bar shown while a replay plays.
  platform::Ref<platform::SceneObject> bar;
  /// Hidden while a replay plays (the driving controls, the pause and help buttons).
  std::vector<platform::Ref<platform::SceneObject>> hideWhileWatching;
  platform::Ref<platform::Text> pauseText;
  platform::Ref<platform::Text> speedText;
  platform::Ref<platform::Text> cameraText;
  platform::Ref<platform::Text> clockText;
  /// The game's camera list; the scene's first one when empty.
  platform::Ref<CameraManager> cameras;
  /// Seconds of replay between the cinematic camera's cuts, at most.
  float cutEvery = 4.5f;
  /// Metres from the lot's edge and above the ground of the cinematic points.
  float pointMargin = 7.0f;
  float pointHeight = 3.2f;

  /// REPLAY: plays the attempt last recorded (nothing when there is none).
  void Play();
  void TogglePause();
  void Slower();
  void Normal();
  void Faster();
  /// The next camera: the game's, then the cinematic one, then the first again.
  void NextCamera();

  /// The cinematic camera is the one shown.
  bool cinematic() const { return cinematic_; }
  /// The cinematic camera's fixed points (made once the replay's path is known).
  const std::vector<platform::Vec3>& cinematicPoints() const { return points_; }

  void onStart() override;
  void onLateFrame() override;

 private:
  bool watching() const;
  void stepAside(bool aside);
  void showSpeed();
  void setCinematic(bool on);
  void cinematicStep();

  double speedBeforePause_ = 1;
  int camera_ = -1;  // -1: as the player chose them
  bool cinematic_ = false;
  std::vector<platform::Vec3> points_;
  int point_ = -1;
  double lastCut_ = -1e9;
  bool shown_ = false;
};

}  // namespace carpark::replay
