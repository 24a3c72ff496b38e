// Values made later: once, by the worker when prefetched or by the first caller that needs
// them, and the same value for every caller on any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/core/DeferredValue.h"

using platform::DeferredValue;

TEST(DeferredValue, IsMadeOnceWhoeverAsksFirst) {
  struct Case {
    const char* what;
    bool prefetch;
    int askers;
  };
  const Case cases[] = {{"asked on this thread", false, 1},
                        {"prefetched, then asked", true, 1},
                        {"asked from many threads at once", false, 8},
                        {"prefetched and asked from many threads", true, 8}};
  for (const Case& c : cases) {
    std::atomic<int> made{0};
    DeferredValue<std::vector<int>> v([&] {
      ++made;
      return std::vector<int>{1, 2, 3};
    });
    EXPECT_FALSE(v.ready()) << c.what;
    if (c.prefetch) v.prefetch();
    std::vector<std::future<std::vector<int>>> got;
    for (int i = 0; i < c.askers; ++i)
      got.push_back(std::async(std::launch::async, [&] { return v.get(); }));
    for (auto& g : got) EXPECT_EQ(g.get(), (std::vector<int>{1, 2, 3})) << c.what;
    EXPECT_TRUE(v.ready()) << c.what;
    EXPECT_EQ(made.load(), 1) << c.what;
  }
}

TEST(DeferredValue, APrefetchedValueDroppedBeforeTheWorkerReachesItIsSafe) {
  // The worker is held by a job of its own while the value is queued behind it and dropped.
  std::promise<void> hold;
  std::shared_future<void> released = hold.get_future().share();
  std::promise<void> blocked;
  platform::runInBackground([&blocked, released] {
    blocked.set_value();
    released.wait();
  });
  blocked.get_future().wait();
  std::atomic<int> made{0};
  {
    DeferredValue<int> v([&] { return ++made; });
    v.prefetch();
  }
  hold.set_value();
  // A later job runs after the dropped one: by then the dropped value has been made (its
  // state outlives the handle) without touching anything freed.
  std::promise<void> after;
  platform::runInBackground([&after] { after.set_value(); });
  after.get_future().wait();
  EXPECT_EQ(made.load(), 1);
}
