/*
 * Loads JSON scenes into a running engine and compares the live objects with the text they came
 * from. The first tests cover field values, defaults, references and creation order through
 * loadScene, which loads at once. The later ones use the engine's own requests by name, by build
 * index and in the background, where the new scene replaces the old one during a call to frame. A
 * scene or build list that cannot be read must leave the previous one in place.
 */
#include <cmath>

#include "DataFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/Blueprint.h"

using namespace datatest;
using platform::Color;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

// Compares each axis within 1e-4, because rotations go through float sines and cosines and seldom
// land exactly on 0 or 1. A NaN on any axis makes the result false.
bool near(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
         std::fabs(a.z - b.z) < 1e-4f;
}

}  // namespace

TEST_F(DataTest, EveryFieldKindLoadsWithItsValue) {
  // The scene refers to both templates, and a reference to an unknown template is a fault that
  // would stop the load, so these files must exist first.
  write("templates/cars/Car0.json", R"({"name": "Car"})");
  write("templates/cars/Car1.json", R"({"name": "Car"})");
  ASSERT_TRUE(loadScene("All", R"({
    "objects": [
      { "name": "Thing", "tag": "Player", "layer": 8, "position": [1, 2, 3],
        "rotation": [0, 90, 0], "scale": 2,
        "components": [ { "type": "Everything",
          "flag": true, "count": -12, "speed": 2.5, "precise": 0.125, "label": "héllo",
          "mode": "Mobile", "size": [3, 4], "offset": [1, -2, 3.5], "turn": [0, 0, 90],
          "tint": "#FF000080", "numbers": [1, 2, 3], "triple": [0.5, 1, 1.5],
          "names": ["a", "b"], "bits": [true, false, true], "points": [[1, 1, 1], [2, 2, 2]],
          "modes": ["Keyboard", 5], "palette": [[0, 1, 0], [0, 0, 1, 0.5]],
          "objects": ["@/Other", null, "@Child"], "cars": ["template:cars/Car0", "template:cars/Car1"],
          "target": "@/Other", "receiver": "@/Other#Receiver", "anyComponent": "@/Other#Other",
          "prefab": "template:cars/Car0", "mesh": "Box", "clip": "Horn",
          "onClick": [ { "target": "@/Other#Receiver", "call": "Ping" } ] } ],
        "children": [ { "name": "Child", "active": false } ] },
      { "name": "Other", "components": [ { "type": "Receiver" }, { "type": "Other", "value": 3 } ] }
    ] })"));

  platform::SceneObject& thing = at("/Thing");
  EXPECT_EQ(thing.tag(), "Player");
  EXPECT_EQ(thing.layer(), 8);
  EXPECT_TRUE(near(thing.transform().localPosition(), Vec3(1, 2, 3)));
  // A single number for scale applies to all three axes.
  EXPECT_TRUE(near(thing.transform().localScale(), Vec3(2, 2, 2)));
  // The 90 in the file is an angle in degrees about y, which leaves the object facing along +x.
  EXPECT_TRUE(near(thing.transform().forward(), Vec3(1, 0, 0)));
  EXPECT_FALSE(at("/Thing/Child").activeSelf());

  const Everything& e = comp<Everything>("/Thing");
  EXPECT_TRUE(e.flag);
  EXPECT_EQ(e.count, -12);
  EXPECT_FLOAT_EQ(e.speed, 2.5f);
  EXPECT_DOUBLE_EQ(e.precise, 0.125);
  EXPECT_EQ(e.label, "héllo");
  EXPECT_EQ(e.mode, Mode::Mobile);
  EXPECT_EQ(e.size, Vec2(3, 4));
  EXPECT_EQ(e.offset, Vec3(1, -2, 3.5f));
  EXPECT_TRUE(near(e.turn * Vec3(1, 0, 0), Vec3(0, 1, 0)));
  EXPECT_FLOAT_EQ(e.tint.r, 1.0f);
  EXPECT_FLOAT_EQ(e.tint.g, 0.0f);
  // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(e.tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(e.triple, (std::array<float, 3>{0.5f, 1, 1.5f}));
  EXPECT_EQ(e.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(e.bits, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(e.points.size(), 2u);
  EXPECT_EQ(e.points[1], Vec3(2, 2, 2));
  // The file gives the second entry as the number 5, which is Mobile's value, so names and numbers
  // can be mixed in one list.
  EXPECT_EQ(e.modes, (std::vector<Mode>{Mode::Keyboard, Mode::Mobile}));
  ASSERT_EQ(e.palette.size(), 2u);
  // A colour with three entries gets alpha 1; the next one has a fourth entry and keeps its 0.5.
  EXPECT_EQ(e.palette[0], Color(0, 1, 0, 1));
  EXPECT_EQ(e.palette[1], Color(0, 0, 1, 0.5f));
  ASSERT_EQ(e.objects.size(), 3u);
  EXPECT_EQ(e.objects[0].get(), &at("/Other"));
  // A null entry keeps its place as an empty reference, so the entries after it do not shift.
  EXPECT_FALSE(e.objects[1]);
  // "@Child" has no leading slash, so it is looked up below the object that holds the component.
  // It resolves although the child is inactive.
  EXPECT_EQ(e.objects[2].get(), &at("/Thing/Child"));
  ASSERT_EQ(e.cars.size(), 2u);
  EXPECT_EQ(e.cars[1].path, "cars/Car1");
  EXPECT_EQ(e.target.get(), &at("/Other"));
  EXPECT_EQ(e.receiver.get(), at("/Other").getComponent<Receiver>());
  EXPECT_EQ(e.anyComponent.get(), at("/Other").getComponent<Other>());
  EXPECT_EQ(at("/Other").getComponent<Other>()->value, 3);
  EXPECT_EQ(e.prefab.path, "cars/Car0");
  ASSERT_TRUE(e.mesh);
  EXPECT_EQ(e.mesh->name, "Box");
  ASSERT_TRUE(e.clip);
  EXPECT_EQ(e.clip->name, "Horn");
  ASSERT_EQ(e.onClick.size(), 1u);
  EXPECT_EQ(e.onClick[0].target.get(), at("/Other").getComponent<Receiver>());
}

TEST_F(DataTest, DefaultsStayForFieldsTheFileLeavesOut) {
  ASSERT_TRUE(loadScene("Defaults", R"({"objects": [
    {"name": "A", "components": [{"type": "Other"}, {"type": "Everything", "mesh": null}]}]})"));
  // The file does not mention "value", so the 7 set in the class stays.
  EXPECT_EQ(comp<Other>("/A").value, 7);
  const Everything& e = comp<Everything>("/A");
  EXPECT_EQ(e.tint, Color::white());
  // "mesh" is written as null, which is accepted and leaves the pointer empty, while "target" is
  // left out altogether.
  EXPECT_FALSE(e.mesh);
  EXPECT_FALSE(e.target);
}

TEST_F(DataTest, ReferencesResolveForwardBackwardAndRelative) {
  ASSERT_TRUE(loadScene("Refs", R"({"objects": [
    {"name": "Early", "components": [{"type": "Everything", "target": "@/Late/Deep/Deeper",
                                      "receiver": "@/Late#Receiver"}]},
    {"name": "Late", "components": [{"type": "Receiver"}, {"type": "Receiver", "peer": "@/Early"}],
     "children": [{"name": "Deep", "children": [
        {"name": "Deeper", "components": [{"type": "Everything",
            "target": "@..", "objects": ["@", "@../..", "@/Early"],
            "receiver": "@../..#Receiver[1]"}]}]}]}
  ]})"));
  const Everything& early = comp<Everything>("/Early");
  EXPECT_EQ(early.target.get(), &at("/Late/Deep/Deeper"));
  // The list follows the order in the file: the plain Receiver comes first and the one with "peer"
  // second.
  auto receivers = at("/Late").getComponents<Receiver>();
  ASSERT_EQ(receivers.size(), 2u);
  // "#Receiver" without an index takes the first match. Below, "#Receiver[1]" takes the second, as
  // indices count from zero.
  EXPECT_EQ(early.receiver.get(), receivers[0]);
  EXPECT_EQ(receivers[1]->peer.get(), &at("/Early"));
  EXPECT_TRUE(receivers[1]->peerSetAtCreate) << "fields are set before onCreate";

  const Everything& deeper = comp<Everything>("/Late/Deep/Deeper");
  // Seen from /Late/Deep/Deeper, "@.." is /Late/Deep, "@../.." is /Late, and a bare "@" is the
  // object itself.
  EXPECT_EQ(deeper.target.get(), &at("/Late/Deep"));
  ASSERT_EQ(deeper.objects.size(), 3u);
  EXPECT_EQ(deeper.objects[0].get(), &at("/Late/Deep/Deeper"));
  EXPECT_EQ(deeper.objects[1].get(), &at("/Late"));
  EXPECT_EQ(deeper.objects[2].get(), &at("/Early"));
  EXPECT_EQ(deeper.receiver.get(), receivers[1]);
}

TEST_F(DataTest, ObjectsAndComponentsAreCreatedInFileOrder) {
  ASSERT_TRUE(loadScene("Order", R"({"objects": [
    {"name": "A", "children": [{"name": "A1"}]}, {"name": "B"}, {"name": "C"}]})"));
  auto roots = scene().roots();
  // A1 is a child of A, so it must not be counted among the roots.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->name(), "A");
  EXPECT_EQ(roots[1]->name(), "B");
  EXPECT_EQ(roots[2]->name(), "C");
}

TEST_F(DataTest, ScenesLoadByNameAndBuildIndexAndInTheBackground) {
  write("scenes/First.json", R"({"objects": [{"name": "One"}]})");
  write("scenes/Second.json", R"({"objects": [{"name": "Two"}]})");
  write("scenes/build.json", R"({"scenes": ["First", "Second"]})");
  std::string error;
  ASSERT_TRUE(platform::loadBuildList(engine(), assets(), error)) << error;
  // The index is the position in the build list, counted from zero: First is 0 and Second is 1.
  EXPECT_EQ(engine().buildIndexOf("Second"), 1);

  ASSERT_TRUE(engine().loadScene(1));
  // loadScene with an index makes a request; the checks on the new scene come after a frame has
  // carried it out.
  engine().frame();
  EXPECT_EQ(scene().name(), "Second");
  EXPECT_EQ(scene().buildIndex(), 1);
  EXPECT_NE(scene().find("Two"), nullptr);

  auto op = engine().loadSceneAsync("First");
  // Waiting for the read removes the race with the background work, so the next check shows that
  // finished reading alone does not swap the scene.
  op->waitUntilRead();
  EXPECT_EQ(scene().name(), "Second") << "swapped in at the next frame, not before";
  engine().frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(scene().name(), "First");
  EXPECT_NE(scene().find("One"), nullptr);
}

TEST_F(DataTest, BuildListTakesAPlainArrayAndRefusesBadEntries) {
  write("scenes/build.json", R"(["A", "B"])");
  std::string error;
  ASSERT_TRUE(platform::loadBuildList(engine(), assets(), error)) << error;
  EXPECT_EQ(engine().buildList(), (std::vector<std::string>{"A", "B"}));

  // The bad entry is the second, hence /scenes/1. The valid "A" before it is not taken over
  // either: the list is replaced whole or not at all.
  write("scenes/build.json", R"({"scenes": ["A", 3]})");
  EXPECT_FALSE(platform::loadBuildList(engine(), assets(), error));
  EXPECT_NE(error.find("scenes/build.json: /scenes/1: expected a scene name"), std::string::npos)
      << error;
  EXPECT_EQ(engine().buildList().size(), 2u) << "a bad list leaves the old one";
}

TEST_F(DataTest, AFaultySceneIsLoggedWithFileAndPathAndThePreviousSceneStays) {
  ASSERT_TRUE(loadScene("Good", R"({"objects": [{"name": "Still"}]})"));
  write("scenes/Bad.json", R"({"objects": [{"name": "X",
      "components": [{"type": "Other", "valeu": 1}]}]})");
  // Clears what loading the good scene may have logged, so that a match below comes from the bad
  // one.
  log().clear();
  // The request returns true even though the file is faulty. The failure shows in the log and in
  // the scene that stays, not in this result.
  EXPECT_TRUE(engine().loadScene("Bad"));
  engine().frame();
  EXPECT_EQ(scene().name(), "Good");
  EXPECT_NE(scene().find("Still"), nullptr);
  EXPECT_TRUE(
      log().contains("assets/scenes/Bad.json: /objects/0/components/0/valeu: unknown "
                     "field 'valeu' of Other"))
      << (log().lines().empty() ? "" : log().lines().back().text);

  auto op = engine().loadSceneAsync("Bad");
  op->waitUntilRead();
  engine().frame();
  // A failed load still counts as done, so code waiting on isDone finishes and must then ask
  // failed for the outcome.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(scene().name(), "Good");
  engine().frame();
}

TEST_F(DataTest, SceneNamesThatAreNotPlainFileNamesAreRefused) {
  // This is a valid scene just above the scenes folder, exactly where "../secret" would lead. The
  // refusal must therefore come from the form of the name and not from a missing or faulty file.
  write("secret.json", R"({"objects": []})");
  for (const char* name : {"../secret", "a/b", "", ".."}) {
    EXPECT_FALSE(engine().hasScene(name)) << name;
    EXPECT_FALSE(engine().loadSceneNow(name)) << name;
  }
}
