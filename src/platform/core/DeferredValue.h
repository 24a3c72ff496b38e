// A value made once, later: by the background worker when asked to (prefetch), or by the
// first caller of get() that finds the job not begun. Callers that meet it half-made wait
// for it. Safe from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/BackgroundWork.h"

namespace platform {

template <class T>
class DeferredValue {
 public:
  explicit DeferredValue(std::function<T()> make) : state_(std::make_shared<State>()) {
    state_->make = std::move(make);
  }

  /// True once the value exists (never waits).
  bool ready() const { return state_->done.load(std::memory_order_acquire); }
  /// Hands the making to the worker unless it is made or under way.
  void prefetch() const {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->stage != Stage::Waiting || state_->queued) return;
      state_->queued = true;
    }
    runInBackground([s = state_] { s->makeIfWaiting(); });
  }
  /// The value: made here if nobody has begun it, else waited for.
  const T& get() const {
    if (!ready()) state_->makeIfWaiting();
    return state_->value;
  }

 private:
  enum class Stage { Waiting, Making, Done };
  struct State {
    std::mutex mutex;
    std::condition_variable doneSignal;
    Stage stage = Stage::Waiting;
    bool queued = false;
    std::atomic<bool> done{false};
    std::function<T()> make;
    T value{};

    void makeIfWaiting() {
      std::unique_lock lock(mutex);
      if (stage == Stage::Waiting) {
        stage = Stage::Making;
        lock.unlock();
        T made = make();
        lock.lock();
        value = std::move(made);
        make = nullptr;
        stage = Stage::Done;
        done.store(true, std::memory_order_release);
        doneSignal.notify_all();
        return;
      }
      doneSignal.wait(lock, [&] { return stage == Stage::Done; });
    }
  };
  // Shared with a queued job, so the value may be dropped before the worker reaches it.
  std::shared_ptr<State> state_;
};

}  // namespace platform
