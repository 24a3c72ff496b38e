/*
 * Follows timed input scripts from text to effect. ScriptedInput::parse turns text into a list of
 * events or an error that names the line, and a parsed script, handed to the engine as a module,
 * feeds its events to Input as frames pass. The parse tests look at the list and the messages,
 * while the play tests build a ScriptWorld, step it by whole frames and then read Input. A frame
 * lasts 1/60 s, so script times become frame counts, such as 6 for 0.1 s.
 */
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Scene.h"
#include "platform/input/InputModule.h"
#include "support/World.h"

using namespace platform;

namespace {

// A headless world playing `text`: Input, its per-frame start, then the script.
struct ScriptWorld {
  testsupport::World world;
  Input* input = nullptr;
  ScriptedInput* script = nullptr;

  explicit ScriptWorld(const std::string& text) {
    // Input goes in before the script. If the events were applied ahead of Input's frame start,
    // the edges read after a frame would already be cleared.
    input = &InputModule::install(world.engine());
    std::string error;
    auto parsed = ScriptedInput::parse(text, error);
    EXPECT_TRUE(parsed) << error;
    // EXPECT records the failure but does not leave the constructor, so this return does, and
    // script stays null.
    if (!parsed) return;
    auto owned = std::make_unique<ScriptedInput>(std::move(*parsed));
    // Taken before the move below, which empties owned. The engine owns the module from then on,
    // and this pointer only borrows it.
    script = owned.get();
    world.engine().addModule(std::move(owned));
  }
};

// Keeps the pause calls in order, so a repeated or swapped call shows up as well as a lost one.
struct PauseProbe : Component {
  std::vector<bool> seen;
  void onAppPause(bool paused) override { seen.push_back(paused); }
};

}  // namespace

TEST(ScriptParse, AcceptsEveryDocumentedLine) {
  // The odd spacing, the \r\n ending and the last line without a newline are deliberate: each must
  // parse like a plain line.
  const char* text =
      "# a comment\n"
      "\n"
      "0 key UpArrow down\r\n"
      "  0.25   key Space up\n"
      "0.5 axis Horizontal -0.75\n"
      "0.5 axis Mouse ScrollWheel 0.1\n"
      "0.5 axis \"Mouse X\" clear\n"
      "1 tilt 0.3\n"
      "1 pointer down 10 20\n"
      "1.5 pointer move 15.5 20 2\n"
      "2 pointer up 15 20 2\n"
      "3 pause\n"
      "3 resume";
  std::string error;
  auto s = ScriptedInput::parse(text, error);
  ASSERT_TRUE(s) << error;
  const auto& e = s->events();
  ASSERT_EQ(e.size(), 11u);
  using Kind = ScriptedInput::Event::Kind;
  EXPECT_EQ(e[0].key, Key::UpArrow);
  EXPECT_TRUE(e[0].down);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_FALSE(e[1].down);
  EXPECT_EQ(e[2].axis, "Horizontal");
  EXPECT_EQ(e[2].value, -0.75f);
  // The last word is the value and the words before it form the name, so a name with a space works
  // without quotes. Where quotes are used, they are not kept in the name.
  EXPECT_EQ(e[3].axis, "Mouse ScrollWheel");
  EXPECT_EQ(e[4].kind, Kind::AxisClear);
  EXPECT_EQ(e[4].axis, "Mouse X");
  EXPECT_EQ(e[5].kind, Kind::Tilt);
  // A pointer line without a finger id means finger 0.
  EXPECT_EQ(e[6].fingerId, 0);
  EXPECT_EQ(e[7].position, Vec2(15.5f, 20));
  EXPECT_EQ(e[7].fingerId, 2);
  EXPECT_EQ(e[8].kind, Kind::PointerUp);
  EXPECT_EQ(e[9].kind, Kind::Pause);
  EXPECT_EQ(e[10].kind, Kind::Resume);
}

TEST(ScriptParse, RefusesABadLineAndNamesIt) {
  // The why text is just a fragment of the message, so the wording around it can change without
  // breaking the test.
  struct Case {
    const char* bad;
    const char* why;
  } cases[] = {
      {"1 jump", "unknown command 'jump'"},
      {"1 key Jump down", "unknown key 'Jump'"},
      {"1 key H pressed", "'pressed'"},
      {"1 key H", "expected 'key NAME down|up'"},
      {"soon key H down", "expected a time"},
      {"-1 key H down", "expected a time"},
      {"nan tilt 0", "expected a time"},
      {"0.1 key H down", "before the previous"},
      {"1", "missing command"},
      {"1 axis Horizontal", "expected 'axis"},
      {"1 axis Horizontal 1x", "bad axis value '1x'"},
      {"1 tilt inf", "bad tilt value"},
      {"1 pointer down 10", "expected 'pointer"},
      {"1 pointer tap 10 10", "'tap'"},
      {"1 pointer down 10 y", "bad pointer position"},
      {"1 pointer down 10 10 -1", "bad finger id"},
      {"1 pointer down 10 10 1.5", "bad finger id"},
      {"1 pause now", "takes no arguments"},
  };
  for (const Case& c : cases) {
    // The bad line comes third, after a comment and a valid event at 0.5 s. That event is what
    // makes the line at 0.1 s out of order.
    std::string text = "# header\n0.5 key H down\n" + std::string(c.bad) + "\n2 key H up\n";
    std::string error;
    EXPECT_FALSE(ScriptedInput::parse(text, error)) << c.bad;
    EXPECT_NE(error.find("line 3: "), std::string::npos) << c.bad << " -> " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.bad << " -> " << error;
  }
}

TEST(ScriptParse, LoadFileNamesTheFile) {
  testsupport::World world;
  auto path = world.dataDir() / "drive.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before loadFile opens it.
  std::ofstream(path) << "0 key W down\nx\n";
  std::string error;
  EXPECT_FALSE(ScriptedInput::loadFile(path, error));
  EXPECT_NE(error.find(path.string() + ": line 2"), std::string::npos) << error;
  EXPECT_FALSE(ScriptedInput::loadFile(world.dataDir() / "missing.txt", error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
  std::ofstream(path) << "0 key W down\n";
  EXPECT_TRUE(ScriptedInput::loadFile(path, error)) << error;
}

TEST(ScriptPlay, EventsApplyOnTheFirstFrameAtOrPastTheirTime) {
  ScriptWorld w("0 key A down\n0 key A up\n0.5 key Space down\n1 key Space up\n");
  w.world.frames(1);
  // Same time: applied in file order within the frame.
  EXPECT_TRUE(w.input->getKeyDown(Key::A));
  EXPECT_TRUE(w.input->getKeyUp(Key::A));
  EXPECT_FALSE(w.input->getKey(Key::A));
  // This reaches frame 29, about 0.483 s, so the event at 0.5 s must not have fired yet.
  w.world.frames(28);
  EXPECT_FALSE(w.input->getKey(Key::Space));
  w.world.frames(1);  // frame 30 = 0.5 s
  EXPECT_TRUE(w.input->getKeyDown(Key::Space));
  w.world.frames(1);
  EXPECT_FALSE(w.input->getKeyDown(Key::Space));
  EXPECT_TRUE(w.input->getKey(Key::Space));
  w.world.frames(28);
  EXPECT_TRUE(w.input->getKey(Key::Space));
  // At frame 59, about 0.983 s, one event is still waiting, so the script is not finished although
  // its other events have run.
  EXPECT_FALSE(w.script->finished());
  w.world.frames(1);  // frame 60 = 1 s
  EXPECT_TRUE(w.input->getKeyUp(Key::Space));
  EXPECT_TRUE(w.script->finished());
}

TEST(ScriptPlay, KeysFromAScriptEaseTheAxesLikeRealKeys) {
  ScriptWorld w("0 key RightArrow down\n");
  w.world.frames(1);
  EXPECT_NEAR(w.input->getAxis("Horizontal"), 0.05f, 1e-6);
  // The press used the first frame's step, so 19 more make twenty steps of 0.05.
  w.world.frames(19);
  EXPECT_NEAR(w.input->getAxis("Horizontal"), 1.0f, 1e-5);
}

TEST(ScriptPlay, RunsOnTheFrameClockThroughTimeScaleZeroAndPausesTheApp) {
  ScriptWorld w("0.1 pointer down 10 10\n0.2 pause\n0.3 resume\n0.3 tilt 0.4\n");
  auto& probe = w.world.create("probe").addComponent<PauseProbe>();
  // Scaled time stands still from here on, so the script has to count unscaled frame time: 6, 12
  // and 18 frames reach 0.1, 0.2 and 0.3 s.
  w.world.engine().time().setTimeScale(0);
  w.world.frames(6);
  ASSERT_EQ(w.input->touchCount(), 1);
  EXPECT_EQ(w.input->touches()[0].phase, TouchPhase::Began);
  w.world.frames(6);
  EXPECT_TRUE(w.world.engine().applicationPaused());
  // The script must keep running while the app is paused, or its own resume line would not be
  // reached.
  w.world.frames(6);
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(w.input->acceleration().x, 0.4f);
  EXPECT_DOUBLE_EQ(w.world.engine().time().time(), 0.0);
}
