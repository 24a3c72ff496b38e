// A behaviour attached to a scene object. The engine calls its steps (all optional) in
// the frame order; within a step, components run in creation order (scene-file order).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace platform {

class Camera;
class Collider;
class Engine;
class Scene;
class SceneObject;
class Time;
class Transform;
struct Contact;
struct ImageEffectContext;
struct OverlayContext;

/// Steps run for many components each frame. A component whose type leaves one out is
/// dropped from that step's walk the first time it reaches the empty step, so scenery
/// that only sits there costs those walks nothing. The scene keeps a list for each step
/// before BeforeDraw; an object tells whether any of its components may draw-step.
enum class ComponentStep : uint8_t { PhysicsStep, Frame, LateFrame, Overlay, BeforeDraw };

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;

  /// A disabled component receives no steps (its routines keep running).
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// Set once onCreate has run.
  bool created() const { return created_; }
  /// Marked for destruction at the end of this frame.
  bool destroyPending() const { return destroyPending_; }

  // --- steps, all optional ---------------------------------------------------------------
  // An override never calls the base's physics step, frame, late frame, overlay or
  // draw step: those empty steps tell the scene that this component has none of its own
  // (see ComponentStep).
  /// When the object is first active: at load for active objects, at first show otherwise.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  /// Once, before the component's first onFrame. May start routines.
  virtual void onStart() {}
  /// Every fixed physics step (0.02 s of game time), before the world steps.
  virtual void onPhysicsStep() { lacks(ComponentStep::PhysicsStep); }
  virtual void onFrame() { lacks(ComponentStep::Frame); }
  virtual void onLateFrame() { lacks(ComponentStep::LateFrame); }
  /// A collider entered, stays in (every physics step) or left a trigger volume; sent to
  /// both sides' objects.
  virtual void onEnter(Collider& /*other*/) {}
  virtual void onInside(Collider& /*other*/) {}
  virtual void onLeave(Collider& /*other*/) {}
  /// A new contact between solid bodies.
  virtual void onContact(const Contact& /*contact*/) {}
  virtual void onVisible() {}
  virtual void onInvisible() {}
  /// The application went to (true) or came back from (false) the background.
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onBeforeDraw(Camera& /*camera*/) { lacks(ComponentStep::BeforeDraw); }
  virtual void onCameraDrawn() {}
  virtual void onImageEffect(ImageEffectContext& /*context*/) {}
  virtual void onOverlay(OverlayContext& /*context*/) { lacks(ComponentStep::Overlay); }
  virtual void onDestroy() {}

  // --- timed routines ----------------------------------------------------------------------
  /// Starts `routine`, running it at once up to its first wait. The routine ends when this
  /// component's object is destroyed or deactivated, or when stopped.
  RoutineHandle startRoutine(Routine routine, std::string name = {});
  void stopRoutine(RoutineHandle handle);
  /// Stops every running routine started under `name`.
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  bool isRoutineRunning(std::string_view name) const;
  int routineCount() const { return static_cast<int>(routines_.size()); }

  // --- operations by name ------------------------------------------------------------------
  /// Calls the named operation of this component (as registered for its type) after
  /// `seconds` of game time. Pending calls are lost when the component goes.
  void callLater(std::string name, double seconds);
  /// Same, with the call given directly; `name` still identifies it for cancelling.
  void callLater(std::string name, double seconds, std::function<void()> call);
  void cancelCall(std::string_view name);
  void cancelAllCalls();
  bool isCallPending(std::string_view name) const;
  /// Invokes a registered operation at once; false (and a log line) when there is none.
  bool invoke(std::string_view operation, const OpArg& arg = {});

  /// Engine internals: called by SceneObject and Scene.
  struct Internals;

 private:
  friend class SceneObject;
  friend class Scene;

  struct RoutineSlot {
    uint64_t id;
    std::string name;
    std::shared_ptr<RoutineWait> wait;
    Routine routine;
  };
  struct DelayedCall {
    std::string name;
    double dueTime;
    int64_t frame;
    std::function<void()> call;
  };

  /// Resumes due routines and delayed calls; `endOfFrame` selects end-of-frame waits.
  void runRoutines(bool endOfFrame);
  static constexpr uint8_t bit(ComponentStep step) {
    return static_cast<uint8_t>(1u << static_cast<int>(step));
  }
  void lacks(ComponentStep step);
  bool hasStep(ComponentStep step) const { return !(lacking_ & bit(step)); }
  /// Puts this component on its scene's list of those with routines or delayed calls.
  void noteScheduled();

  SceneObject* object_ = nullptr;
  uint64_t order_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableSent_ = false;
  bool destroyPending_ = false;
  /// On the scene's list of components with routines or delayed calls.
  bool scheduled_ = false;
  /// Steps (ComponentStep bits) this component's type turned out not to have.
  uint8_t lacking_ = 0;
  std::vector<RoutineSlot> routines_;
  std::vector<DelayedCall> calls_;
};

}  // namespace platform
