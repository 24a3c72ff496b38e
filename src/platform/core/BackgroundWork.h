// One worker thread for what the game makes ahead of need (sounds, pictures): jobs run in
// the order they were handed in, one at a time, off the main thread. Whoever needs a
// result first and finds its job not begun does the job itself (see DeferredValue), so a
// busy worker never makes the main thread wait behind other jobs.
#pragma once

#include <functional>

namespace platform {

/// Queues `job` for the worker (started on first use). Jobs still queued when the process
/// ends are dropped; the one running is finished. A build without threads runs it at once.
void runInBackground(std::function<void()> job);

}  // namespace platform
