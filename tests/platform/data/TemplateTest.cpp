/*
 * Checks templates in their two uses: included by a scene file, and cloned at run time with
 * instantiateTemplate. In both, references between a template's own objects must lead to the same
 * copy, while references to outside objects lead to the scene. Inclusions may also override or add
 * to what the template holds. The clone tests share a fixture with a small loaded scene, and the
 * last test covers templates that include each other.
 */
#include "DataFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"

using namespace datatest;
using platform::Quat;
using platform::SceneObject;
using platform::TemplateRef;
using platform::Vec3;

namespace {

// A level layout: its gate points at its own bay (inside the template) and at the scene's
// manager (outside it).
constexpr const char* kLevel = R"({
  "name": "Level",
  "children": [
    {"name": "Bay", "components": [{"type": "Other", "value": 1}]},
    {"name": "Gate", "components": [{"type": "Everything", "target": "@../Bay",
        "anyComponent": "@/Level/Bay#Other", "receiver": "@/Manager#Receiver",
        "onClick": [{"target": "@../Bay#Other", "call": "Ping"}]}]}
  ]})";

}  // namespace

TEST_F(DataTest, IncludedTemplatesTakeOverridesAndPointInsideThemselves) {
  write("templates/levels/Level.json", kLevel);
  // The copies are named Level0 and Level1, yet the template's "@/Level/Bay#Other" still uses its
  // own root name and must find the Bay of each copy. Manager stands after both copies, so the
  // gates' references to it point forward. The template path works with or without the "template:"
  // prefix.
  ASSERT_TRUE(loadScene("Levels", R"({"objects": [
    {"template": "levels/Level", "name": "Level0", "position": [10, 0, 0],
     "overrides": {"Bay#Other": {"value": 9}, "Gate": {"tag": "Finish"}}},
    {"template": "template:levels/Level", "name": "Level1"},
    {"name": "Manager", "components": [{"type": "Receiver"}]}
  ]})"));

  EXPECT_EQ(comp<Other>("/Level0/Bay").value, 9) << "the override wins";
  EXPECT_EQ(comp<Other>("/Level1/Bay").value, 1) << "other copies keep the template's value";
  EXPECT_EQ(at("/Level0/Gate").tag(), "Finish");
  EXPECT_EQ(at("/Level1/Gate").tag(), "Untagged");
  EXPECT_EQ(at("/Level0").transform().localPosition(), Vec3(10, 0, 0));

  for (const char* level : {"/Level0", "/Level1"}) {
    const std::string l = level;
    const Everything& gate = comp<Everything>(l + "/Gate");
    EXPECT_EQ(gate.target.get(), &at(l + "/Bay")) << l;
    EXPECT_EQ(gate.anyComponent.get(), at(l + "/Bay").getComponent<Other>()) << l;
    EXPECT_EQ(gate.receiver.get(), at("/Manager").getComponent<Receiver>()) << l;
    ASSERT_EQ(gate.onClick.size(), 1u);
    EXPECT_EQ(gate.onClick[0].target.get(), at(l + "/Bay").getComponent<Other>()) << l;
  }
}

TEST_F(DataTest, AnInclusionCanAddComponentsAndChildren) {
  write("templates/levels/Level.json", kLevel);
  // Manager is needed because the gate in the template refers to it, and an unresolved reference
  // would stop the load. The inclusion gives no name, so the object is called Level, as in the
  // template.
  ASSERT_TRUE(loadScene("Adds", R"({"objects": [
    {"name": "Manager", "components": [{"type": "Receiver"}]},
    {"template": "levels/Level", "components": [{"type": "Receiver", "peer": "@Bay"}],
     "children": [{"name": "Extra"}],
     "overrides": {"Bay": {"components": [{"type": "Receiver"}]}}}
  ]})"));
  // "@Bay" is written in the scene file but belongs to a component added to the copy's root, so it
  // is looked up among the copy's children.
  EXPECT_EQ(comp<Receiver>("/Level").peer.get(), &at("/Level/Bay"));
  EXPECT_NE(at("/Level").transform().find("Extra"), nullptr);
  EXPECT_NE(at("/Level/Bay").getComponent<Receiver>(), nullptr);
}

// Loads a scene with a Manager and a Wheel and writes the template fx/Mark. Mark's root and its
// child Trail refer to each other, and Trail also refers to Manager and to whatever stands above
// the root.
class CloneTest : public DataTest {
 protected:
  CloneTest() {
    write("templates/fx/Mark.json", R"({
      "name": "Mark", "position": [0, 5, 0],
      "components": [{"type": "Receiver", "peer": "@Trail"}],
      "children": [
        {"name": "Trail", "components": [{"type": "Everything", "target": "@..",
            "receiver": "@..#Receiver", "objects": ["@/Manager", "@../.."]}]}
      ]})");
    // EXPECT and not ASSERT, because googletest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(loadScene("Road", R"({"objects": [
      {"name": "Manager"}, {"name": "Wheel", "position": [3, 0, 0]}]})"));
  }
};

TEST_F(CloneTest, ACloneIsPlacedBeforeCreationAndPointsIntoItself) {
  SceneObject& wheel = at("/Wheel");
  SceneObject* a = platform::instantiateTemplate(scene(), TemplateRef{"fx/Mark"}, &wheel,
                                                 Vec3(3, 0, 1), Quat::identity());
  SceneObject* b = platform::instantiateTemplate(scene(), TemplateRef{"fx/Mark"}, nullptr,
                                                 Vec3(-4, 0, 0), Quat::identity());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent(), &wheel);
  EXPECT_EQ(b->parent(), nullptr);
  // The position passed in is in world space: (3, 0, 1) under a wheel at (3, 0, 0) gives a local
  // position of (0, 0, 1).
  EXPECT_EQ(a->transform().localPosition(), Vec3(0, 0, 1));

  for (SceneObject* clone : {a, b}) {
    Receiver& r = *clone->getComponent<Receiver>();
    EXPECT_EQ(r.creates, 1);
    EXPECT_EQ(r.createdAt, clone->transform().position()) << "placed before onCreate";
    EXPECT_TRUE(r.peerSetAtCreate);
    SceneObject* trail =
        clone->transform().find("Trail") ? &clone->transform().find("Trail")->object() : nullptr;
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(r.peer.get(), trail);
    const Everything& e = *trail->getComponent<Everything>();
    EXPECT_EQ(e.target.get(), clone);
    EXPECT_EQ(e.receiver.get(), &r);
    ASSERT_EQ(e.objects.size(), 2u);
    EXPECT_EQ(e.objects[0].get(), &at("/Manager")) << "references out of the clone stay";
  }
  EXPECT_EQ(a->getComponent<Receiver>()->peer->getComponent<Everything>()->objects[1].get(), &wheel)
      << "'..' above the clone's root starts at its parent";
  // The second clone has no parent, so the same "@../.." becomes an empty reference and the clone
  // is still made.
  EXPECT_FALSE(b->getComponent<Receiver>()->peer->getComponent<Everything>()->objects[1]);
}

TEST_F(CloneTest, WithoutAPoseACloneKeepsTheTemplatesOwn) {
  SceneObject* m = platform::instantiateTemplate(scene(), TemplateRef{"template:fx/Mark"});
  ASSERT_NE(m, nullptr);
  // With no position given, the (0, 5, 0) from the template file applies, and there is no parent
  // to shift it.
  EXPECT_EQ(m->transform().position(), Vec3(0, 5, 0));
  EXPECT_EQ(m->name(), "Mark");
}

TEST_F(CloneTest, AClonedInactiveTemplateWaitsForItsFirstShow) {
  write("templates/fx/Hidden.json", R"({"name": "Hidden", "active": false,
      "components": [{"type": "Receiver"}]})");
  SceneObject* h = platform::instantiateTemplate(scene(), TemplateRef{"fx/Hidden"});
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->activeSelf());
  // The component already exists on the inactive clone, but its onCreate is held back until the
  // object is first activated.
  EXPECT_EQ(h->getComponent<Receiver>()->creates, 0);
  h->setActive(true);
  EXPECT_EQ(h->getComponent<Receiver>()->creates, 1);
}

TEST_F(CloneTest, AMissingOrFaultyTemplateGivesNothingAndALogLine) {
  write("templates/fx/Broken.json",
        R"({"name": "B", "components": [{"type": "Other", "value": "x"}]})");
  struct Case {
    std::string path;
    std::string logged;
  };
  // The third path would lead to the fixture's own Road.json, which exists, so it is refused for
  // its form. The last template is found, but its "value" is a string where an integer is
  // expected.
  const Case cases[] = {
      {"", "not set"},
      {"fx/Nope", "unknown template 'fx/Nope'"},
      {"../scenes/Road", "bad template path"},
      {"fx/Broken", "assets/templates/fx/Broken.json: /components/0/value: expected an integer"},
  };
  // Counted beforehand to show that a failed clone leaves no half-built objects in the scene.
  const size_t before = scene().objects().size();
  for (const Case& c : cases) {
    // Without this, a line logged for an earlier row could satisfy the check for a later one.
    log().clear();
    EXPECT_EQ(platform::instantiateTemplate(scene(), TemplateRef{c.path}), nullptr) << c.path;
    EXPECT_TRUE(log().contains(c.logged)) << c.path;
  }
  EXPECT_EQ(scene().objects().size(), before);
}

TEST_F(DataTest, TemplatesThatIncludeThemselvesAreRefused) {
  write("templates/a/A.json", R"({"name": "A", "children": [{"template": "a/B"}]})");
  write("templates/a/B.json", R"({"name": "B", "children": [{"template": "a/A"}]})");
  write("scenes/Loop.json", R"({"objects": [{"template": "a/A"}]})");
  log().clear();
  EXPECT_FALSE(engine().loadSceneNow("Loop"));
  // Reading goes from Loop to A to B and meets A again there, so the fault is placed in B.json, at
  // the inclusion that closes the circle.
  EXPECT_TRUE(
      log().contains("assets/templates/a/B.json: /children/0/template: template 'a/A' "
                     "includes itself"));
}
