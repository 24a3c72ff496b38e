/*
 * Checks the life of a scene: the order of component steps, deferred destruction, lookups, scene
 * loads and the lists of components by type. Probe writes each callback as "id:step" to the vector
 * of the current EventLog, and tests step a World by frames and compare what take() hands over.
 * Creating and enabling happen at once on a shown object, while start waits for the next frame and
 * destruction for the end of one. The type lists are checked against a plain walk over every
 * component.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "support/World.h"

using namespace platform;

namespace {

// Shared by all probes, and null when no EventLog is alive, so that probes in tests without a log
// record nothing.
std::vector<std::string>* gEvents = nullptr;

class Probe : public Component {
 public:
  explicit Probe(std::string id = "p") : id_(std::move(id)) {}
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onLateFrame() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onAppPause(bool p) override { note(p ? "pause" : "resume"); }

 private:
  void note(const char* what) {
    if (gEvents) gEvents->push_back(id_ + ":" + what);
  }
  std::string id_;
};

// Only one may be alive at a time: a second would take over gEvents, and its end would leave the
// first without events. Clearing the pointer at the end keeps a later probe from writing into a
// dead vector.
struct EventLog {
  std::vector<std::string> events;
  EventLog() { gEvents = &events; }
  ~EventLog() { gEvents = nullptr; }
  // Leaves the log empty, so each check sees only what happened since the last one.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

}  // namespace

TEST(Scene, StepsRunInCreationOrderWithinEachStep) {
  EventLog log;
  testsupport::World w;
  w.engine().registerScene("S", [](Scene& s) {
    // "b" is made before "a", so that an order by name would fail the test.
    s.createObject("b").addComponent<Probe>("b");
    auto& a = s.createObject("a");
    a.addComponent<Probe>("a1");
    a.addComponent<Probe>("a2");
  });
  ASSERT_TRUE(w.engine().loadSceneNow("S"));
  // Each component is created and enabled before the next one is added; no start comes until a
  // frame runs.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"b:create", "b:enable", "a1:create", "a1:enable",
                                                  "a2:create", "a2:enable"}));
  w.frames(1);
  // Each step finishes for all components before the next begins, so every start comes ahead of
  // the first frame step.
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"b:start", "a1:start", "a2:start", "b:frame", "a1:frame",
                                      "a2:frame", "b:late", "a1:late", "a2:late"}));
}

TEST(Scene, HiddenObjectsAreCreatedAtFirstShow) {
  EventLog log;
  testsupport::World w;
  auto& panel = w.create("Panel");
  // Hidden before the probe is added; on a shown object, adding it would create and enable it at
  // once.
  panel.setActive(false);
  panel.addComponent<Probe>("panel");
  w.frames(2);
  EXPECT_TRUE(log.take().empty());
  panel.setActive(true);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"panel:create", "panel:enable"}));
  panel.setActive(false);
  panel.setActive(true);
  // Creation happens only at the first show; later ones just disable and enable.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"panel:disable", "panel:enable"}));
}

TEST(Scene, DestructionIsDeferredToTheEndOfTheFrameAndRefsReadNull) {
  EventLog log;
  testsupport::World w;
  auto& car = w.create("Car");
  auto& wheel = w.create("Wheel", &car);
  Probe& probe = wheel.addComponent<Probe>("wheel");
  // These follow the objects' lives, while the plain references car, wheel and probe dangle once
  // the frame below has ended.
  Ref<SceneObject> carRef = &car;
  Ref<Probe> probeRef = &probe;
  w.frames(1);
  log.take();
  w.scene().destroy(car);
  EXPECT_TRUE(carRef);  // still there until the frame ends
  w.frames(1);
  EXPECT_FALSE(carRef);
  EXPECT_FALSE(probeRef);
  // Only the car was destroyed, but its child goes with it, and is disabled before it is
  // destroyed.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"wheel:disable", "wheel:destroy"}));
  EXPECT_EQ(w.scene().objects().size(), 0u);
}

TEST(Scene, ComponentsAddedRemovedEnabledAtRunTime) {
  EventLog log;
  testsupport::World w;
  auto& o = w.create("o");
  w.frames(1);
  Probe& p = o.addComponent<Probe>("late");
  EXPECT_EQ(log.take(), (std::vector<std::string>{"late:create", "late:enable"}));
  p.setEnabled(false);
  w.frames(1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"late:disable"}));  // no start while disabled
  p.setEnabled(true);
  w.frames(1);
  // The start left out while disabled is made up in the first enabled frame, ahead of its frame
  // step.
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"late:enable", "late:start", "late:frame", "late:late"}));
  // This destroys the component alone, so o can still be asked for it afterwards.
  w.scene().destroy(p);
  w.frames(1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"late:disable", "late:destroy"}));
  EXPECT_EQ(o.getComponent<Probe>(), nullptr);
}

TEST(Scene, FindsObjectsAndComponents) {
  testsupport::World w;
  auto& canvas = w.create("Canvas");
  auto& panel = w.create("FailedPanel", &canvas);
  auto& hidden = w.create("Hidden", &canvas);
  hidden.setActive(false);
  hidden.addComponent<Probe>("h");
  auto& car = w.create("Car");
  car.setTag("Player");
  Probe& onPanel = panel.addComponent<Probe>("x");

  // A leading slash ties the path to a root object, while a plain name is found at any depth.
  // Hidden objects are left out unless asked for.
  EXPECT_EQ(w.scene().find("/Canvas/FailedPanel"), &panel);
  EXPECT_EQ(w.scene().find("Canvas/FailedPanel"), &panel);
  EXPECT_EQ(w.scene().find("FailedPanel"), &panel);
  EXPECT_EQ(w.scene().find("/FailedPanel"), nullptr);  // not a root
  EXPECT_EQ(w.scene().find("Hidden"), nullptr);
  EXPECT_EQ(w.scene().find("Hidden", true), &hidden);
  EXPECT_EQ(w.scene().findWithTag("Player"), &car);
  EXPECT_EQ(w.scene().findComponent<Probe>(), &onPanel);  // the hidden one is skipped
  EXPECT_EQ(canvas.getComponentInChildren<Probe>(), &onPanel);
  // The search upwards begins with the object itself, so the panel finds its own probe.
  EXPECT_EQ(panel.getComponentInParent<Probe>(), &onPanel);
  EXPECT_EQ(canvas.getComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(canvas.transform().find("FailedPanel"), &panel.transform());
}

TEST(Scene, LoadsByNameOrIndexAndKeepsSurvivors) {
  EventLog log;
  testsupport::World w;
  Engine& e = w.engine();
  // The place in this list is the build index: "Consent" is 0 and "Menu" is 1.
  e.setBuildList({"Consent", "Menu"});
  e.registerScene("Consent",
                  [](Scene& s) { s.createObject("Facade").addComponent<Probe>("facade"); });
  e.registerScene("Menu", [](Scene& s) { s.createObject("MenuThing"); });
  ASSERT_TRUE(e.loadScene(0));
  w.frames(1);
  EXPECT_EQ(e.activeScene().name(), "Consent");
  EXPECT_EQ(e.activeScene().buildIndex(), 0);
  SceneObject* facade = e.activeScene().find("Facade");
  ASSERT_TRUE(facade);
  e.activeScene().keepAcrossLoads(*facade);
  // Drops the events from building the first scene, so that the loop below judges the swap alone.
  log.take();

  ASSERT_TRUE(e.loadScene("Menu"));
  EXPECT_EQ(e.activeScene().name(), "Consent");  // swapped at the next frame start
  w.frames(1);
  EXPECT_EQ(e.activeScene().name(), "Menu");
  EXPECT_EQ(e.activeScene().buildIndex(), 1);
  // The same address: the object itself moves to the new scene, not a copy of it.
  EXPECT_EQ(e.activeScene().find("Facade"), facade);
  EXPECT_TRUE(e.activeScene().find("MenuThing"));
  // The survivor was neither destroyed nor created again.
  for (const auto& ev : log.take()) EXPECT_EQ(ev.find("destroy"), std::string::npos) << ev;

  EXPECT_FALSE(e.loadScene("Nope"));
  // The build list has two entries, so index 7 is refused, as is a name that no scene has.
  EXPECT_FALSE(e.loadScene(7));
  EXPECT_TRUE(w.log().contains("Nope"));
}

TEST(Scene, BackgroundLoadKeepsTheCurrentSceneRunningUntilSwapped) {
  testsupport::World w;
  Engine& e = w.engine();
  e.registerScene("Big", [](Scene& s) { s.createObject("BigThing"); });
  auto& old = w.create("Old").addComponent<Probe>("old");
  (void)old;
  auto op = e.loadSceneAsync("Big");
  // Waits for the background read to finish, so that the swap is sure to come in the next frame.
  // Being read is not being done: isDone() turns true only with the swap.
  op->waitUntilRead();
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(e.activeScene().name(), "");  // the old scene runs until the next frame starts
  EXPECT_TRUE(e.activeScene().find("Old"));
  w.frames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(e.activeScene().name(), "Big");
  EXPECT_TRUE(e.activeScene().find("BigThing"));
}

namespace {

// A scene source whose reading takes real time, as a big scene file's would.
class SlowSource : public platform::SceneSource {
 public:
  bool has(const std::string& name) const override { return name == "Slow"; }
  std::unique_ptr<platform::PreparedScene> prepare(const std::string&,
                                                   std::string&) const override {
    // About two frames long at 60 per second, so a load that did not wait for its reading would
    // miss the next frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    struct Built : platform::PreparedScene {
      // The reading is given no scene to touch; objects are made only here, once the engine hands
      // over the scene.
      void instantiate(Scene& scene) override { scene.createObject("SlowThing"); }
    };
    return std::make_unique<Built>();
  }
};

}  // namespace

TEST(Scene, RepeatableLoadsSwapInAtTheNextFrameWhateverTheReadTakes) {
  testsupport::World w;
  Engine& e = w.engine();
  e.addSceneSource(std::make_shared<SlowSource>());
  e.setRepeatableLoads(true);
  auto op = e.loadSceneAsync("Slow");
  // There is no waitUntilRead() before this frame: with repeatable loads on, the frame itself must
  // wait for the read, so that the swap always falls on the same frame.
  w.frames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(e.activeScene().name(), "Slow");
  EXPECT_TRUE(e.activeScene().find("SlowThing"));
}

TEST(Scene, AppPauseReachesActiveComponents) {
  EventLog log;
  testsupport::World w;
  w.create("o").addComponent<Probe>("o");
  auto& hidden = w.create("h");
  hidden.setActive(false);
  hidden.addComponent<Probe>("h");
  log.take();
  w.engine().setApplicationPaused(true);
  // Pausing twice tells components once, as only a change is passed on. The hidden probe hears
  // nothing.
  w.engine().setApplicationPaused(true);
  w.engine().setApplicationPaused(false);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"o:pause", "o:resume"}));
}

namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
// Not a Component, so finding one means crossing from one base of RoundButton to the other, which
// a list built only on Component's descendants would miss.
struct Clickable {
  virtual ~Clickable() = default;
};
class RoundButton : public Round, public Clickable {};

/// What a walk over every component finds: the reference the scene's lists must match.
template <class T>
std::vector<T*> scanned(const Scene& scene, bool includeInactive) {
  std::vector<T*> out;
  // Whether an object is shown decides, not whether the component is enabled, so disabled ones
  // count as found.
  for (Component* c : scene.components())
    if (c && (includeInactive || c->object().activeInHierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
void expectListed(const Scene& scene, const char* step) {
  for (bool inactive : {false, true}) {
    // Comparing whole vectors checks the order as well as the members, once with hidden objects
    // left out and once with them.
    EXPECT_EQ(scene.findComponents<T>(inactive), scanned<T>(scene, inactive))
        << step << ", " << typeid(T).name() << (inactive ? " with inactive" : "");
    T* first = scanned<T>(scene, inactive).empty() ? nullptr : scanned<T>(scene, inactive)[0];
    EXPECT_EQ(scene.findComponent<T>(inactive), first) << step;
  }
}

}  // namespace

TEST(Scene, TypeListsFollowComponentsInCreationOrder) {
  testsupport::World w;
  Scene& s = w.scene();
  // Shape's list exists before anything is added; the others are first asked for later,
  // when some of their kinds have come and gone.
  EXPECT_TRUE(s.findComponents<Shape>().empty());
  auto& a = w.create("A");
  auto& b = w.create("B");
  auto& hidden = w.create("Hidden", &b);
  Round& r1 = a.addComponent<Round>();
  b.addComponent<Square>();
  hidden.addComponent<RoundButton>();
  a.addComponent<Square>();
  hidden.setActive(false);
  w.frames(1);
  auto checkAll = [&](const char* step) {
    expectListed<Shape>(s, step);
    expectListed<Round>(s, step);
    expectListed<Square>(s, step);
    expectListed<Clickable>(s, step);
    expectListed<RoundButton>(s, step);
  };
  checkAll("built");

  s.destroy(r1);  // listed until the end of the frame, then gone
  // r1 came first, but the lookup already passes over it. The next Round in creation order is the
  // RoundButton on the hidden object, found because inactive ones are asked for.
  EXPECT_EQ(s.findComponent<Round>(true), hidden.getComponent<RoundButton>());
  w.frames(1);
  checkAll("a component destroyed");

  // A kind whose every instance is gone, then made again after a list for its base exists.
  s.destroy(hidden);
  w.frames(1);
  checkAll("the hidden object destroyed");
  // The RoundButton on the hidden object was the only Clickable, so this list must now be empty
  // and not hold a stale pointer.
  EXPECT_TRUE(s.findComponents<Clickable>(true).empty());
  auto& c = w.create("C");
  c.addComponent<RoundButton>();
  c.addComponent<Round>();
  b.setActive(false);
  checkAll("added again, one object hidden");
  b.setActive(true);
  b.getComponent<Square>()->setEnabled(false);  // disabled ones are still found
  w.frames(1);
  checkAll("shown again, one disabled");
}

TEST(Scene, TypeListsMoveWithObjectsKeptAcrossLoads) {
  testsupport::World w;
  Engine& e = w.engine();
  e.registerScene("First", [](Scene& s) {
    s.createObject("Kept").addComponent<Round>();
    s.createObject("Left").addComponent<Round>();
  });
  e.registerScene("Second", [](Scene& s) { s.createObject("Own").addComponent<Square>(); });
  ASSERT_TRUE(e.loadScene("First"));
  w.frames(1);
  ASSERT_EQ(e.activeScene().findComponents<Shape>().size(), 2u);
  SceneObject* kept = e.activeScene().find("Kept");
  e.activeScene().keepAcrossLoads(*kept);
  ASSERT_TRUE(e.loadScene("Second"));
  w.frames(1);
  // The survivor comes before the new scene's own components: it is adopted first.
  const auto shapes = e.activeScene().findComponents<Shape>();
  // The Round on "Left" went with the first scene; the kept Round and the new Square remain, both
  // listed under their base.
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(&shapes[0]->object(), kept);
  EXPECT_EQ(&shapes[1]->object(), e.activeScene().find("Own"));
  expectListed<Round>(e.activeScene(), "after the load");
}

namespace {

/// Scenery: no per-frame step of its own, so the walks drop it after one visit.
class Quiet : public Component {};

/// In its frame step, does whatever the test hands it once.
class Actor : public Probe {
 public:
  using Probe::Probe;
  std::function<void()> once;
  void onFrame() override {
    Probe::onFrame();
    // The function is taken out before it is called, so it runs in one frame only, stays alive
    // while it runs, and may set once again for the next frame.
    if (auto f = std::exchange(once, nullptr)) f();
  }
};

}  // namespace

TEST(Scene, StepWalksFollowComponentsAddedRemovedEnabledAndDestroyedMidFrame) {
  EventLog log;
  testsupport::World w;
  Scene& s = w.scene();
  w.create("q1").addComponent<Quiet>();
  Actor& a = w.create("a").addComponent<Actor>("a");
  w.create("q2").addComponent<Quiet>();
  SceneObject& bObject = w.create("b");
  bObject.addComponent<Probe>("b");
  w.create("q3").addComponent<Quiet>();
  Probe& c = w.create("c").addComponent<Probe>("c");
  w.frames(2);  // the quiet ones have shown they have no steps
  log.take();

  // Mid-frame, ahead of the walk: one object destroyed and one component disabled (both
  // skipped from then on, the destroyed one gone at the end of the frame), one added (its
  // steps start next frame).
  a.once = [&] {
    s.destroy(bObject);
    c.setEnabled(false);
    w.create("d").addComponent<Probe>("d");
  };
  w.frames(1);
  // c hears of its disabling at once and gets no frame step, as the walk had not reached it. b
  // gets no more steps, but its disable and destroy come only after the late steps. d is created
  // and enabled at once, with no step yet.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"a:frame", "c:disable", "d:create", "d:enable",
                                                  "a:late", "b:disable", "b:destroy"}));
  w.frames(1);
  // d starts ahead of every frame step, then runs after a, in creation order.
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"d:start", "a:frame", "d:frame", "a:late", "d:late"}));
  c.setEnabled(true);
  w.create("q4").addComponent<Quiet>();
  w.frames(1);
  // c returns to its place between a and d, with no second start, as it was started in the first
  // frame.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"c:enable", "a:frame", "c:frame", "d:frame",
                                                  "a:late", "c:late", "d:late"}));
}

TEST(Scene, RoutinesGainedMidWalkRunInCreationOrder) {
  testsupport::World w;
  std::vector<std::string> order;
  auto& first = w.create("first").addComponent<Quiet>();
  auto& second = w.create("second").addComponent<Quiet>();
  auto& third = w.create("third").addComponent<Quiet>();
  // After this frame the step walk has dropped all three, so the calls below must bring each back
  // at its own place.
  w.frames(1);
  // second's call, due next frame, hands calls to first (already passed: the frame after)
  // and to third (still ahead in this walk, but made this frame: the frame after too).
  second.callLater("hand on", 0.0, [&] {
    order.push_back("second");
    first.callLater("f", 0.0, [&] { order.push_back("first"); });
    third.callLater("t", 0.0, [&] { order.push_back("third"); });
    second.callLater("again", 0.0, [&] { order.push_back("second again"); });
  });
  w.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"second"}));
  w.frames(1);
  // The calls were asked for as first, third, second, but run in the order their components were
  // created.
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first", "second again", "third"}));
  w.frames(1);
  // Each call runs once, so another frame adds nothing.
  EXPECT_EQ(order.size(), 4u);
}
