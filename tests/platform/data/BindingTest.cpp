/*
 * Loads small JSON scenes through the DataTest fixture and checks how bindings, delayed calls and
 * direct invokes reach operations on components. A binding names a target and an operation, with
 * or without an argument; invokeAll goes through a list in order and can pass on a widget's value
 * for those without one. Receiver writes each call as text to calls, so one comparison covers the
 * order, the operation and the converted argument.
 */
#include "DataFixture.h"
#include "platform/core/Binding.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace datatest;

TEST_F(DataTest, BindingsCallOperationsWithEachArgumentKind) {
  // The button names targets that come later in the file, so they can be resolved only once all
  // objects exist. "@/Button" refers to an object, while "@@home" stands for the plain text
  // "@home". The last target names no component, and the call still finds Receiver.
  ASSERT_TRUE(loadScene("Menu", R"({"objects": [
    {"name": "Button", "components": [{"type": "Everything", "onClick": [
      {"target": "@/Panel#Receiver", "call": "Ping"},
      {"target": "@/Panel#Receiver", "call": "SetFlag", "arg": true},
      {"target": "@/Panel#Receiver", "call": "SelectLevel", "arg": 3},
      {"target": "@/Panel#Receiver", "call": "SelectLevel", "arg": 4.0},
      {"target": "@/Panel#Receiver", "call": "SetVolume", "arg": 0.5},
      {"target": "@/Panel#Receiver", "call": "SetVolume", "arg": 2},
      {"target": "@/Panel#Receiver", "call": "LoadLevel", "arg": "Day_Car"},
      {"target": "@/Panel#Receiver", "call": "LoadLevel", "arg": "@@home"},
      {"target": "@/Panel#Receiver", "call": "Show", "arg": "@/Button"},
      {"target": "@/Panel", "call": "Ping"}
    ]}]},
    {"name": "Panel", "components": [{"type": "Receiver"}]}
  ]})"));
  platform::invokeAll(comp<Everything>("/Button").onClick);
  // Numbers follow the operation, not the way they are written: 4.0 arrives as the int 4, and 2 as
  // the float 2.
  EXPECT_EQ(
      comp<Receiver>("/Panel").calls,
      (std::vector<std::string>{"Ping", "SetFlag(true)", "SelectLevel(3)", "SelectLevel(4)",
                                "SetVolume(0.500000)", "SetVolume(2.000000)", "LoadLevel(Day_Car)",
                                "LoadLevel(@home)", "Show(/Button)", "Ping"}));
}

TEST_F(DataTest, ABindingWithoutArgumentPassesTheWidgetsValue) {
  ASSERT_TRUE(loadScene("Toggle", R"({"objects": [
    {"name": "Toggle", "components": [{"type": "Everything", "onClick": [
      {"target": "@/Panel#Receiver", "call": "SetFlag"},
      {"target": "@/Panel#Receiver", "call": "Ping"}]}]},
    {"name": "Panel", "components": [{"type": "Receiver"}]}
  ]})"));
  // A reference, so it also shows the calls made further down.
  const auto& calls = comp<Receiver>("/Panel").calls;
  // SetFlag takes the widget's false, while Ping has no parameter and is called without it.
  platform::invokeAll(comp<Everything>("/Toggle").onClick, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"SetFlag(false)", "Ping"}));

  // Nothing to pass: the call that needs a value is refused with a log line.
  log().clear();
  platform::invokeAll(comp<Everything>("/Toggle").onClick);
  // Only Ping is added to the two calls from before; the refused SetFlag does not stop the rest of
  // the list.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_TRUE(log().contains("takes bool"));
}

TEST_F(DataTest, ABindingToADestroyedTargetIsSkipped) {
  ASSERT_TRUE(loadScene("Gone", R"({"objects": [
    {"name": "Button", "components": [{"type": "Everything", "onClick": [
      {"target": "@/Panel#Other", "call": "Ping"}, {"target": "@/Keep#Other", "call": "Ping"}]}]},
    {"name": "Panel", "components": [{"type": "Other"}]},
    {"name": "Keep", "components": [{"type": "Other"}]}
  ]})"));
  scene().destroy(at("/Panel"));
  // Destruction waits for the end of a frame, so the panel is gone only after this one.
  engine().frame();
  platform::invokeAll(comp<Everything>("/Button").onClick);
  EXPECT_EQ(comp<Other>("/Keep").pings, 1);
}

TEST_F(DataTest, DelayedCallsAndInvokeReachRegisteredOperations) {
  ASSERT_TRUE(loadScene("Later", R"({"objects": [
    {"name": "Panel", "components": [{"type": "Receiver"}]}]})"));
  Receiver& r = comp<Receiver>("/Panel");
  // The float is rounded to the nearest int, so 2.6 arrives as 3, not 2.
  EXPECT_TRUE(r.invoke("SelectLevel", 2.6f));
  EXPECT_FALSE(r.invoke("Nope"));
  r.callLater("Ping", 0.5);
  // 0.4 s is short of the 0.5 s delay; the 0.2 s further down takes it past.
  engine().runSeconds(0.4);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"SelectLevel(3)"}));
  engine().runSeconds(0.2);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"SelectLevel(3)", "Ping"}));
}

TEST_F(DataTest, AnOperationThatIsARoutineRunsUnderItsName) {
  ASSERT_TRUE(loadScene("Routine", R"({"objects": [
    {"name": "Panel", "components": [{"type": "Receiver"}]}]})"));
  Receiver& r = comp<Receiver>("/Panel");
  EXPECT_TRUE(r.invoke("Blink"));
  EXPECT_TRUE(r.isRoutineRunning("Blink"));
  engine().runSeconds(1.05);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Blink"}));

  r.invoke("Blink");
  r.stopRoutine("Blink");
  // Longer than the 1.05 s in which the first run made its entry, so a second run still going
  // would have added another.
  engine().runSeconds(1.5);
  EXPECT_EQ(r.calls.size(), 1u) << "stopped by its name";
}

TEST(Registry, ArgumentConversions) {
  struct Case {
    platform::OpArg arg;
    platform::ArgKind want;
    bool fits;
  };
  // A float fits an int if it can be rounded into range, which 3e30 and NaN can't. A bool is not
  // taken as a number, text is not an object, and an empty argument fits no bool.
  const Case cases[] = {
      {1, platform::ArgKind::Float, true},
      {2.5f, platform::ArgKind::Int, true},
      {3e30f, platform::ArgKind::Int, false},
      {std::numeric_limits<float>::quiet_NaN(), platform::ArgKind::Int, false},
      {true, platform::ArgKind::Int, false},
      {std::string("x"), platform::ArgKind::Object, false},
      {platform::OpArg{}, platform::ArgKind::Bool, false},
  };
  for (const Case& c : cases) {
    platform::OpArg out;
    EXPECT_EQ(platform::convertArg(c.arg, c.want, out), c.fits)
        << platform::argKindName(platform::argKindOf(c.arg)) << " to "
        << platform::argKindName(c.want);
  }
  platform::OpArg out;
  ASSERT_TRUE(platform::convertArg(2.5f, platform::ArgKind::Int, out));
  // A half goes up: 2.5 gives 3, where cutting off or rounding to even would give 2.
  EXPECT_EQ(std::get<int>(out), 3);
}
