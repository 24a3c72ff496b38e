/*
 * Runs queued jobs on a single thread that is started by the first job. Callers push under a mutex
 * and signal a condition variable; the thread takes jobs from the front and runs each with the
 * mutex released. When the static worker is destroyed at process exit, it empties the queue and
 * joins the thread.
 */
#include "platform/core/BackgroundWork.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CARPARK_NO_WORKER 1
#endif

namespace platform {

#ifndef CARPARK_NO_WORKER
namespace {

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void add(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      jobs_.push_back(std::move(job));
      // Started under the lock, so two first callers cannot both start a thread.
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      // Released while the job runs, so the job itself can add more work without deadlocking.
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

Worker& worker() {
  static Worker w;
  return w;
}

}  // namespace
#endif

void runInBackground(std::function<void()> job) {
#ifdef CARPARK_NO_WORKER
  // A browser build without threads has no worker: the job runs now, as its caller asked
  // for it to be ready soon.
  job();
#else
  worker().add(std::move(job));
#endif
}

}  // namespace platform
