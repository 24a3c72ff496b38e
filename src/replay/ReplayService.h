// Records every level attempt and plays recordings back. An engine module and the input
// component's tap (DriverInputTap):
//  - recording: from the frame a level scene becomes active, each frame's length and time
//    scales and what the input component hands to the car, until the attempt is scored or
//    fails (or the scene is left); the car's path is sampled for a ghost. A pass better
//    than the level's kept best (fewer collisions, then more time left) replaces it under
//    the replays folder.
//  - playing: loads the recorded scene on a copy of the recorded save (the player's own
//    save is put aside, untouched, and given back when the replay ends), then hands out the
//    recorded frames one by one to whoever runs the frames (nextFrame) and answers the
//    input component with the recorded input. After the last recorded frame the scene runs
//    on by itself (the result panels follow as they did).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Run.h"
#include "platform/core/Engine.h"
#include "replay/Recording.h"
#include "level/AutopilotAttempt.h"
#include "vehicle/DriverInput.h"

namespace platform {
class PreferenceStore;
class Scene;
}  // namespace platform

namespace carpark::replay {

/// The checksum of the shown layout as built: every object under `layout` with its name,
/// tag, active flag, local transform and component kinds. A moved cone changes it.
uint64_t layoutChecksum(const platform::SceneObject& layout);

class ReplayService : public platform::EngineModule,
                      public DriverInputTap,
                      public platform::FramePacer {
 public:
  /// Installs the service into `engine` (module and tap); `bestDir` keeps each level's
  /// best pass (empty: none is kept or read). Returns the installed service.
  static ReplayService& install(platform::Engine& engine, std::filesystem::path bestDir);
  /// The installed service, or null.
  static ReplayService* of(platform::Engine& engine);

  // --- recording -------------------------------------------------------------------------
  /// The attempt being recorded, else the last one recorded (null before any level).
  const Recording* lastAttempt() const { return last_ ? &*last_ : nullptr; }
  /// Record level attempts (on unless turned off; a benchmark compares).
  void setRecordAttempts(bool on) { recordAttempts_ = on; }
  /// Game time when the attempt being recorded began (a ghost counts from it).
  double attemptStartTime() const { return startTime_; }
  /// The file keeping the best pass of `level` in `scene`.
  std::filesystem::path bestFile(const std::string& scene, int level) const;
  /// The best pass kept for the level now shown, read and checked against the shown
  /// layout; null (and one log line when a file was there but refused) otherwise.
  std::optional<Recording> bestForShownLevel(platform::Scene& scene) const;

  // --- playing ---------------------------------------------------------------------------
  /// Starts playing `recording` at the next frame (its scene loads then). False with
  /// `error` one line when it cannot be played by this game (another version, no such
  /// scene, no frames).
  bool play(Recording recording, std::string& error);
  /// A replay is loading or playing its recorded frames.
  bool playing() const { return mode_ != Mode::Idle; }
  /// The recording being played (valid while playing()).
  const Recording& playingRecording() const { return playing_; }
  /// Frames of the replay run so far, and how many there are.
  size_t framePosition() const { return cursor_; }
  size_t frameCount() const { return playing_.frames.size(); }
  /// The next recorded frame to run: its length and the scale it starts at (set it before
  /// running the frame). False once every recorded frame has been handed out.
  bool nextFrame(double& seconds, float& startScale);
  /// Runs the next recorded frame as it was run (its length, its scale); false once every
  /// recorded frame has run.
  bool runRecordedFrame();
  /// Stops a replay: the scene runs on by itself, the player's save is given back.
  void stop();
  /// Leave the cameras to the viewer from now on (recorded switches are not played).
  void setViewerCameras(bool on) { viewerCameras_ = on; }
  bool viewerCameras() const { return viewerCameras_; }
  /// Set while playing: the recorded input differed in shape from the run (a frame
  /// handed the car input that the recording did not, or the other way round).
  bool diverged() const { return diverged_; }
  /// Why the last replay was refused once its scene was built (its layout is not this
  /// game's any more); empty when it was not.
  const std::string& refusal() const { return refusal_; }
  /// Watching in a window: recorded seconds played per real second (0 stands still).
  void setSpeed(double speed) { speed_ = speed < 0 ? 0 : speed; }
  double speed() const { return speed_; }

  // --- FramePacer --------------------------------------------------------------------------
  bool runFrame(platform::Engine& engine, double realSeconds) override;

  // --- DriverInputTap --------------------------------------------------------------------
  bool replaying() const override { return mode_ == Mode::Playing; }
  DriverInput recorded() override;
  void handedOver(const DriverInput& input) override;

  // --- EngineModule ----------------------------------------------------------------------
  void beginFrame(platform::Engine& engine) override;
  void beforePhysics(platform::Engine& engine) override;
  void render(platform::Engine& engine, platform::Scene& scene) override;
  void endFrame(platform::Engine& engine) override;
  void sceneActivated(platform::Engine& engine, platform::Scene& scene) override;

 private:
  enum class Mode { Idle, Loading, Playing };
  explicit ReplayService(platform::Engine& engine, std::filesystem::path bestDir)
      : engine_(engine), bestDir_(std::move(bestDir)) {}
  void startRecording(platform::Scene& scene);
  void finishRecording();
  void keepIfBest();
  void samplePath(platform::Scene& scene);
  void restoreSave();

  platform::Engine& engine_;
  std::filesystem::path bestDir_;

  // Recording.
  bool recordAttempts_ = true;
  uint64_t shownChecksum_ = 0;
  bool recording_ = false;
  std::optional<Recording> last_;
  std::unique_ptr<AutopilotAttempt> attempt_;
  double startTime_ = 0;
  double nextSample_ = 0;

  // Playing.
  Mode mode_ = Mode::Idle;
  Recording playing_;
  size_t cursor_ = 0;
  bool viewerCameras_ = false;
  bool diverged_ = false;
  std::string refusal_;
  double speed_ = 1;
  double budget_ = 0;
  std::shared_ptr<platform::PreferenceStore> playerSave_;
};

}  // namespace carpark::replay
