// Frame time, game time (scaled) and real time. Game logic reads only this clock, never
// the wall clock, so headless runs with a fixed frame step repeat exactly.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  /// Length of one physics step, seconds of game time.
  static constexpr float kFixedStep = 0.02f;
  /// The frame step of headless runs, seconds.
  static constexpr double kHeadlessFrameStep = 1.0 / 60.0;

  /// Scaled seconds since the previous frame; kFixedStep inside a physics step.
  float deltaTime() const {
    return inPhysicsStep_ ? kFixedStep * (runningScale() > 0 ? 1.0f : 0.0f) : delta_;
  }
  /// Unscaled seconds since the previous frame.
  float unscaledDeltaTime() const { return realDelta_; }
  float fixedDeltaTime() const { return kFixedStep; }
  /// The real seconds this frame was begun with, exactly as given (unscaledDeltaTime
  /// rounds them to a float).
  double frameSeconds() const { return frameSeconds_; }
  /// The scale this frame's game step ran at (runningScale() as the frame began; game code
  /// may change the scale later in the frame, and the next frame takes the new one).
  float frameStartScale() const { return frameStartScale_; }
  /// Game time in seconds: advances by the scaled frame step, frozen while the scale is 0.
  double time() const { return gameTime_; }
  /// Seconds since the engine started, unaffected by the time scale.
  double realTime() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  /// Negative scales are treated as 0.
  void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
  /// Held: game time stands still whatever the scale (a full-screen ad covers the game).
  /// Kept apart from the scale so the game's own pause survives the hold and the hold
  /// survives the game setting a scale, and each is lifted by its own owner.
  void setHeld(bool held) { held_ = held; }
  bool held() const { return held_; }
  /// The scale game time actually runs at this frame: 0 while held.
  float runningScale() const { return held_ ? 0.0f : timeScale_; }
  /// Frames begun since the engine started; the first frame is 1.
  int64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  /// Engine only: begin a frame that lasted `realSeconds`.
  void beginFrame(double realSeconds) {
    frameSeconds_ = realSeconds;
    frameStartScale_ = runningScale();
    realDelta_ = static_cast<float>(realSeconds);
    delta_ = static_cast<float>(realSeconds * runningScale());
    realTime_ += realSeconds;
    gameTime_ += realSeconds * runningScale();
    ++frameCount_;
  }
  /// Engine only.
  void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

 private:
  double frameSeconds_ = 0.0;
  float frameStartScale_ = 1.0f;
  float delta_ = 0.0f;
  float realDelta_ = 0.0f;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  float timeScale_ = 1.0f;
  bool held_ = false;
  int64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace platform
