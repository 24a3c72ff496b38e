// Timed routines: C++20 coroutines owned by a component, resumed by the scene between
// frames. A routine waits game seconds (frozen while the time scale is 0), real seconds,
// one frame, the end of the frame, a condition, or another routine:
//
//   Routine Blink() {
//     co_await WaitSeconds(0.5f);
//     co_await NextFrame();
//     co_await Flash();  // runs Flash to completion first
//   }
//   startRoutine(Blink(), "Blink");
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class Time;

/// What a suspended routine is waiting for. Shared by a routine and the routines it awaits,
/// so the scheduler always resumes the innermost one.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, Frame, EndOfFrame, Until, Done };
  Kind kind = Kind::None;
  double deadline = 0.0;
  int64_t frame = 0;
  std::function<bool()> until;
  std::coroutine_handle<> waiting;
  const Time* time = nullptr;
  /// Set by a stop; the routine is never resumed again.
  bool stopped = false;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineWait> wait;
    std::coroutine_handle<> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.parent) return p.parent;
        if (p.wait) p.wait->kind = RoutineWait::Kind::Done;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  /// Awaiting a routine runs it to completion before the awaiting one goes on.
  bool await_ready() const noexcept { return done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    handle_.promise().parent = awaiting;
    handle_.promise().wait = awaiting.promise().wait;
    return handle_;
  }
  void await_resume() const noexcept {}

  /// Scheduler only: binds the routine to its wait record and runs it to its first wait.
  void begin(std::shared_ptr<RoutineWait> wait) {
    handle_.promise().wait = std::move(wait);
    handle_.resume();
  }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
/// Common shape of the awaiters below: record the wait, let the scheduler resume us.
template <class Derived>
struct WaitAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineWait& w = *h.promise().wait;
    w.waiting = h;
    static_cast<Derived*>(this)->arm(w);
  }
  void await_resume() const noexcept {}
};
double gameTimeOf(const RoutineWait& w);
double realTimeOf(const RoutineWait& w);
int64_t frameOf(const RoutineWait& w);
}  // namespace detail

/// Waits `seconds` of game time. Resumes no earlier than the next frame.
struct WaitSeconds : detail::WaitAwaiter<WaitSeconds> {
  explicit WaitSeconds(double s) : seconds(s) {}
  void arm(RoutineWait& w) const {
    w.kind = RoutineWait::Kind::GameTime;
    w.deadline = detail::gameTimeOf(w) + seconds;
    w.frame = detail::frameOf(w);
  }
  double seconds;
};

/// Waits `seconds` of real time, ignoring the time scale.
struct WaitRealSeconds : detail::WaitAwaiter<WaitRealSeconds> {
  explicit WaitRealSeconds(double s) : seconds(s) {}
  void arm(RoutineWait& w) const {
    w.kind = RoutineWait::Kind::RealTime;
    w.deadline = detail::realTimeOf(w) + seconds;
    w.frame = detail::frameOf(w);
  }
  double seconds;
};

/// Waits until the routine step of the next frame.
struct NextFrame : detail::WaitAwaiter<NextFrame> {
  void arm(RoutineWait& w) const {
    w.kind = RoutineWait::Kind::Frame;
    w.frame = detail::frameOf(w);
  }
};

/// Waits until the end of the current frame, after everything has been drawn.
struct EndOfFrame : detail::WaitAwaiter<EndOfFrame> {
  void arm(RoutineWait& w) const {
    w.kind = RoutineWait::Kind::EndOfFrame;
    w.frame = detail::frameOf(w);
  }
};

/// Waits until `condition` returns true, checked once per frame in the routine step.
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void arm(RoutineWait& w) {
    w.kind = RoutineWait::Kind::Until;
    w.until = std::move(condition);
    w.frame = detail::frameOf(w);
  }
  std::function<bool()> condition;
};

/// Identifies a started routine so it can be stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace platform
