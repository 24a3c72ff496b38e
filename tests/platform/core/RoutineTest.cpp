/*
 * Checks when routines and delayed calls wake, and what ends them early. Recorder's routines add
 * the frame number to wakes each time they go on, and the tests step a World by whole frames and
 * compare that list with frames worked out at 60 per second. Routines and delayed calls belong to
 * the component they were started on, so hiding or destroying its object, or loading another
 * scene, ends them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "support/World.h"

using namespace platform;

namespace {

// A component that records when its routines wake, as frame numbers.
class Recorder : public Component {
 public:
  std::vector<int64_t> wakes;
  Routine waitGame(double s) {
    co_await WaitSeconds(s);
    wakes.push_back(time().frameCount());
  }
  Routine waitReal(double s) {
    co_await WaitRealSeconds(s);
    wakes.push_back(time().frameCount());
  }
  // Records before its first wait, so starting it adds an entry at once. It has no end of its own
  // and runs until something stops it.
  Routine loop() {
    for (;;) {
      wakes.push_back(time().frameCount());
      co_await NextFrame();
    }
  }
  // The flag is held by reference across the wait, so the caller's variable must outlive the
  // routine.
  Routine endOfFrame(bool& sawLateFrame) {
    co_await EndOfFrame();
    sawLateFrame = lateFrames > 0;
    wakes.push_back(time().frameCount());
  }
  Routine inner() {
    co_await WaitSeconds(0.1);
    // No frame has the number -1, so this entry can't be mistaken for one of outer's.
    wakes.push_back(-1);
  }
  Routine outer() {
    co_await inner();
    wakes.push_back(time().frameCount());
  }
  void onLateFrame() override { ++lateFrames; }
  int lateFrames = 0;
};

}  // namespace

TEST(Routine, GameSecondsWakeOnTheExactFrame) {
  testsupport::World w;
  auto& r = w.create("r").addComponent<Recorder>();
  r.startRoutine(r.waitGame(0.25));
  w.frames(20);
  // Started before frame 1; 0.25 s at 60 fps is 15 frames: it must not drift to 16.
  ASSERT_EQ(r.wakes.size(), 1u);
  EXPECT_EQ(r.wakes[0], 15);
}

TEST(Routine, GameTimeFreezesAtScaleZeroButRealTimeRuns) {
  testsupport::World w;
  auto& r = w.create("r").addComponent<Recorder>();
  w.engine().time().setTimeScale(0.0f);
  r.startRoutine(r.waitGame(0.1), "game");
  r.startRoutine(r.waitReal(0.1), "real");
  w.frames(30);
  ASSERT_EQ(r.wakes.size(), 1u);  // only the real-time wait woke
  EXPECT_TRUE(r.isRoutineRunning("game"));
  EXPECT_FALSE(r.isRoutineRunning("real"));
  w.engine().time().setTimeScale(1.0f);
  // 0.1 s is 6 frames. The 30 frames at scale zero counted for nothing, so the game wait still
  // needs all 6.
  w.frames(6);
  EXPECT_EQ(r.wakes.size(), 2u);
}

TEST(Routine, EndOfFrameRunsAfterLateFrameInTheSameFrame) {
  testsupport::World w;
  auto& r = w.create("r").addComponent<Recorder>();
  w.frames(1);
  bool sawLate = false;
  r.startRoutine(r.endOfFrame(sawLate));
  w.frames(1);
  ASSERT_EQ(r.wakes.size(), 1u);
  EXPECT_EQ(r.wakes[0], 2);  // the end of the next frame, after its late step
  EXPECT_TRUE(sawLate);
}

TEST(Routine, StopByNameAndByHandle) {
  testsupport::World w;
  auto& r = w.create("r").addComponent<Recorder>();
  r.startRoutine(r.loop(), "Loop");
  RoutineHandle h = r.startRoutine(r.loop());
  EXPECT_EQ(r.wakes.size(), 2u);  // both ran to their first wait at once
  w.frames(2);
  // Two entries from the starts and two loops over two frames give 6; with "Loop" stopped, the
  // other adds 2 more, giving 8.
  EXPECT_EQ(r.wakes.size(), 6u);
  r.stopRoutine("Loop");
  w.frames(2);
  EXPECT_EQ(r.wakes.size(), 8u);
  r.stopRoutine(h);
  w.frames(2);
  EXPECT_EQ(r.wakes.size(), 8u);
}

TEST(Routine, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
  testsupport::World w;
  auto& a = w.create("a");
  auto& b = w.create("b");
  auto& ra = a.addComponent<Recorder>();
  auto& rb = b.addComponent<Recorder>();
  ra.startRoutine(ra.loop());
  rb.startRoutine(rb.loop());
  w.frames(1);
  a.setActive(false);
  w.scene().destroy(b);
  // Counted after the hiding, so one more wake of ra would show. rb is not read again, as it goes
  // with b when the frame ends.
  size_t before = ra.wakes.size();
  w.frames(3);
  EXPECT_EQ(ra.wakes.size(), before);
  a.setActive(true);
  w.frames(3);
  EXPECT_EQ(ra.wakes.size(), before);  // a stopped routine does not come back on show
  EXPECT_FALSE(w.scene().find("b"));
}

TEST(Routine, AwaitingARoutineRunsItFirst) {
  testsupport::World w;
  auto& r = w.create("r").addComponent<Recorder>();
  r.startRoutine(r.outer());
  w.frames(10);
  ASSERT_EQ(r.wakes.size(), 2u);
  EXPECT_EQ(r.wakes[0], -1);
  // inner's wait of 0.1 s ends on frame 6, and outer goes on in that same frame, not one later.
  EXPECT_EQ(r.wakes[1], 6);
}

TEST(DelayedCall, FiresOnceAfterItsDelayAndIsLostWithTheScene) {
  testsupport::World w;
  int calls = 0;
  auto& r = w.create("r").addComponent<Recorder>();
  r.callLater("Ping", 0.5, [&] { ++calls; });
  // Adds 100 rather than 1, so that a cancelled call that still ran could not pass for Ping.
  r.callLater("Cancelled", 0.1, [&] { calls += 100; });
  r.cancelCall("Cancelled");
  // 0.5 s is 30 frames: nothing after 29, and the call comes on the next.
  w.frames(29);
  EXPECT_EQ(calls, 0);
  w.frames(1);
  EXPECT_EQ(calls, 1);
  w.frames(60);
  EXPECT_EQ(calls, 1);

  bool fired = false;
  w.engine().registerScene("Other", [](Scene& s) { s.createObject("x"); });
  r.callLater("Late", 0.1, [&] { fired = true; });
  ASSERT_TRUE(w.engine().loadScene("Other"));
  // The new scene comes in before the 6 frames of "Late" have passed, and r goes with the old one,
  // so r must not be used after this.
  w.frames(20);
  EXPECT_FALSE(fired);
}

TEST(DelayedCall, ByNameGoesThroughTheOperationInvoker) {
  testsupport::World w;
  std::vector<std::string> called;
  w.engine().setOperationInvoker([&](Component&, std::string_view op, const OpArg&) {
    called.emplace_back(op);
    // The result tells the engine whether the operation exists; false for "Missing" is what leads
    // to the log line checked below.
    return op == "Splashscreen";
  });
  auto& r = w.create("r").addComponent<Recorder>();
  r.callLater("Splashscreen", 0.2);
  r.callLater("Missing", 0.2);
  w.frames(13);
  EXPECT_EQ(called, (std::vector<std::string>{"Splashscreen", "Missing"}));
  EXPECT_TRUE(w.log().contains("No operation 'Missing'"));
}
