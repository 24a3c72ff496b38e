// The referee of one parking attempt: collects the six bay flags, counts collisions, runs
// the countdown, scores a car that has stood fully in the bay for 4 s of game time and
// fails the attempt when the time is up. One attempt ends once, scored or failed; after
// that nothing counts, scores or fails again.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): CollistionCountText, FinisheD, CheckTimeToFinisheD, ReadCurrentTIme.
#pragma once

#include <memory>

#include "level/LevelRules.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class AudioClip;
class AudioSource;
class MeshRenderer;
class SceneObject;
class Text;
}  // namespace platform

namespace carpark {

class ParkingManager : public platform::Component {
 public:
  /// How an attempt stands.
  enum class Outcome { Running, Scored, Failed };

  /// Corner flags of the volumes numbered 2, 3, 4 and 1 (set by ParkingTrigger).
  bool t1 = false, t2 = false, t3 = false, t0 = false;
  /// Front marker in the front volume, back marker in the back volume (TriggerFrontBack).
  bool tFront = false, tBack = false;

  /// The shown level's controller; null once it is gone or hidden.
  inline static platform::Ref<ParkingManager> instance;

  /// Hidden when the attempt ends.
  platform::Ref<platform::SceneObject> Controller;
  /// The failed panel.
  platform::Ref<platform::SceneObject> FailedMenu;
  /// Coins for a pass with 0, 1, 2 and 3 collisions.
  int CollisionScore0 = 3;
  int CollisionScore1 = 2;
  int CollisionScore2 = 1;
  int CollisionScore3 = 0;
  /// The car stands fully in the bay this frame (false once the attempt has failed).
  bool isFinish = false;
  /// Scored: no more per-frame work.
  bool FinisheD = false;
  bool Score = false;
  platform::Ref<platform::Text> CollistionCountText;
  platform::Ref<platform::Text> FinishScoreText;
  int CollisionCount = 0;
  /// The bay marking: green while the car is fully inside, white otherwise.
  platform::Ref<platform::MeshRenderer> ParkRenderer;
  /// Shown and hidden by the panels' help button.
  platform::Ref<platform::SceneObject> Helper;
  /// Played on each counted collision.
  platform::Ref<platform::AudioSource> AlarmSound;
  /// Star objects of the complete panel: star3 for 0 collisions, star2 for 1, star1 for 2.
  platform::Ref<platform::SceneObject> star1, star2, star3;
  /// Played on failure by time and on a pass with 3 collisions.
  std::shared_ptr<platform::AudioClip> clipLost;
  /// The controller's own plain-stereo one-shot source, made at start.
  platform::Ref<platform::AudioSource> As;
  /// The countdown runs.
  bool timeLimit = false;
  platform::Ref<platform::Text> bestTime;
  platform::Ref<platform::Text> currentTime;
  /// The countdown display.
  platform::Ref<platform::Text> _text;
  /// Remaining time: minutes (whole, from the scene) and seconds.
  float seconds = 59;
  float minutes = 0;

  /// The scene start: makes `As`.
  platform::Routine Start();
  /// One success check: 4 s of game time, then scores if the car is still fully parked.
  platform::Routine CheckTimeToFinisheD();
  /// One countdown step.
  void TimeDown();
  /// Ends the attempt as failed by time (nothing once it has ended).
  void TimeFailed();
  /// "Best Time : 01:23" for the current level, "CurrentTime : 01:23" from the countdown.
  std::string ReadBestTime();
  std::string ReadCurrentTIme();

  /// The six flags are all set.
  bool fullyParked() const { return t0 && t1 && t2 && t3 && tFront && tBack; }
  Outcome outcome() const { return outcome_; }
  bool ended() const { return outcome_ != Outcome::Running; }
  /// What the pass earned (coins and stars); zero until the attempt is scored.
  const Award& award() const { return award_; }
  /// Ends the attempt as failed without any of the time failure's own effects: no more
  /// per-frame step, waiting checks cancelled, isFinish false. Used by the collision
  /// failure just before it removes this controller. False when it had already ended.
  bool endAsFailed();

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  void scorePass();
  void setBayColor(bool parked);

  Outcome outcome_ = Outcome::Running;
  Award award_;
  bool checkStarted_ = false;
  double lastCheckStart_ = 0;
};

}  // namespace carpark
