/*
 * Keeps a component's enabled state, its timed routines and delayed calls, and the record of steps
 * it lacks. Starting a routine that has to wait, or a delayed call, adds a slot and puts the
 * component on its scene's list; runRoutines later resumes what is due. Stopping and cancelling
 * only mark slots, which runRoutines erases after its loops, so a routine or call may start or
 * stop others in the middle of a pass.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Game time is a double sum of frame steps; allow for its rounding so a 0.25 s wait at
// 60 frames a second wakes on frame 15, not 16.
constexpr double kTimeSlack = 1e-7;
// Shared by all components, so a handle from one component never matches a routine of another.
uint64_t gNextRoutineId = 1;
}  // namespace

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}
Engine& Component::engine() const {
  return object_->scene().engine();
}
const Time& Component::time() const {
  return engine().time();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) ++object_->scene().playChanges_;
  // Before creation or on an inactive object only the flag changes and no step is sent. Past this
  // point enableSent_ keeps onEnable and onDisable paired, so neither goes out twice in a row from
  // here.
  if (!created_ || destroyPending_ || !object_->activeInHierarchy()) return;
  if (enabled && !enableSent_) {
    enableSent_ = true;
    onEnable();
  } else if (!enabled && enableSent_) {
    enableSent_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
  if (!routine.valid() || routine.done()) return {};
  if (!object_ || !object_->activeInHierarchy() || destroyPending_) {
    logWarning("A routine cannot start on the inactive object '" +
               (object_ ? object_->name() : std::string("?")) + "'");
    return {};
  }
  auto wait = std::make_shared<RoutineWait>();
  wait->time = &engine().time();
  uint64_t id = gNextRoutineId++;
  routine.begin(wait);
  // The first leg ran inside begin; a routine that finished there needs no slot, and stopping its
  // handle later does nothing.
  if (wait->kind == RoutineWait::Kind::Done) return RoutineHandle{id};
  // The first leg may have hidden or destroyed our object: then the routine ends here.
  if (!object_->activeInHierarchy() || destroyPending_) return RoutineHandle{id};
  routines_.push_back(RoutineSlot{id, std::move(name), std::move(wait), std::move(routine)});
  noteScheduled();
  return RoutineHandle{id};
}

void Component::stopRoutine(RoutineHandle handle) {
  for (auto& slot : routines_)
    if (slot.id == handle.id) slot.wait->stopped = true;
}

void Component::stopRoutine(std::string_view name) {
  for (auto& slot : routines_)
    if (slot.name == name) slot.wait->stopped = true;
}

void Component::stopAllRoutines() {
  for (auto& slot : routines_) slot.wait->stopped = true;
}

bool Component::isRoutineRunning(std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const RoutineSlot& s) {
    return s.name == name && !s.wait->stopped && s.wait->kind != RoutineWait::Kind::Done;
  });
}

void Component::callLater(std::string name, double seconds) {
  std::string op = name;
  // The operation is looked up when the call falls due, so an unknown name is logged only then.
  callLater(std::move(name), seconds, [this, op] { invoke(op); });
}

void Component::callLater(std::string name, double seconds, std::function<void()> call) {
  const Time& t = time();
  // At time 2.0 with seconds 0.25 the call is due at 2.25. The frame number keeps even a zero
  // delay from running before the next frame.
  calls_.push_back(
      DelayedCall{std::move(name), t.time() + seconds, t.frameCount(), std::move(call)});
  noteScheduled();
}

void Component::lacks(ComponentStep step) {
  if (lacking_ & bit(step)) return;
  lacking_ |= bit(step);
  if (object_) object_->noteLacking();
}

void Component::noteScheduled() {
  if (!scheduled_) object_->scene().schedule(*this);
}

void Component::cancelCall(std::string_view name) {
  for (auto& c : calls_)
    if (c.name == name) c.call = nullptr;
}

void Component::cancelAllCalls() {
  for (auto& c : calls_) c.call = nullptr;
}

bool Component::isCallPending(std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const DelayedCall& c) { return c.name == name && c.call; });
}

bool Component::invoke(std::string_view operation, const OpArg& arg) {
  const auto& invoker = engine().operationInvoker();
  if (invoker && invoker(*this, operation, arg)) return true;
  logError("No operation '" + std::string(operation) + "' on '" + object_->path() + "'");
  return false;
}

void Component::runRoutines(bool endOfFrame) {
  using Kind = RoutineWait::Kind;
  const Time& t = time();
  const int64_t frame = t.frameCount();
  // Slots are only marked Done while we iterate (a routine may stop itself or others, or
  // start new ones); they are removed after the loop so indices stay valid.
  const size_t n = routines_.size();
  // Routines started during this loop lie past n and wait for a later pass.
  for (size_t i = 0; i < n; ++i) {
    RoutineWait* w = routines_[i].wait.get();
    bool due = false;
    if (w->stopped) continue;
    switch (w->kind) {
      case Kind::GameTime:
        due = !endOfFrame && frame > w->frame && t.time() >= w->deadline - kTimeSlack;
        break;
      case Kind::RealTime:
        due = !endOfFrame && frame > w->frame && t.realTime() >= w->deadline - kTimeSlack;
        break;
      case Kind::Frame:
        due = !endOfFrame && frame > w->frame;
        break;
      case Kind::Until:
        due = !endOfFrame && frame > w->frame && w->until && w->until();
        break;
      case Kind::EndOfFrame:
        // A wait begun in this frame may end in this same frame, where the other kinds need a
        // later one.
        due = endOfFrame && frame >= w->frame;
        break;
      case Kind::None:
      case Kind::Done:
        break;
    }
    if (!due) continue;
    // Cleared before resuming, so the next wait the routine sets is not overwritten.
    w->kind = Kind::None;
    std::shared_ptr<RoutineWait> keep = routines_[i].wait;
    keep->waiting.resume();
  }
  if (!endOfFrame && !calls_.empty()) {
    const size_t m = calls_.size();
    for (size_t i = 0; i < m; ++i) {
      // A call due at 2.25 passes at 2.24999995, since the slack lowers the limit to 2.2499999.
      // Calls cancelled earlier in this pass are empty and skipped.
      if (!calls_[i].call || frame <= calls_[i].frame || t.time() < calls_[i].dueTime - kTimeSlack)
        continue;
      // Moved to a local first, since the call may add entries and make the vector reallocate
      // while it runs. If it schedules its own name again, that is a new entry and stays pending.
      auto call = std::move(calls_[i].call);
      calls_[i].call = nullptr;
      call();
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return !c.call; });
  }
  std::erase_if(routines_, [](const RoutineSlot& s) {
    return s.wait->stopped || s.wait->kind == RoutineWait::Kind::Done;
  });
}

}  // namespace platform
