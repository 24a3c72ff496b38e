/*
 * Feeds faulty JSON to the reader and checks that each fault is reported with its file, its path
 * inside the file and a useful message. Most tests call readText on text held in memory and search
 * the blueprint's diagnostics, so no scene is built in the engine. Two further tests cover the
 * limits on reported faults and on object count. The last runs checkSceneData over a whole assets
 * folder, where a template shared by several scenes must not repeat its fault.
 */
#include "DataFixture.h"
#include "platform/data/Blueprint.h"
#include "platform/data/SceneCheck.h"

using namespace datatest;

namespace {

struct Case {
  const char* what;
  const char* components;  // the components array of the one object "Obj"
  const char* path;        // of the fault, under /objects/0
  const char* message;     // part of the message
};

// Joins the diagnostics into one string, one per line, so that a test can search for a fragment
// without knowing how many faults were found or in what order. Faults past maxDiagnostics are
// counted but not stored, so they don't appear here.
std::string faults(const platform::Blueprint& bp) {
  std::string s;
  for (auto& d : bp.diagnostics()) s += d.text() + "\n";
  return s;
}

}  // namespace

TEST_F(DataTest, EachFaultNamesItsFileAndPath) {
  write("templates/t/Plain.json", R"({"name": "Plain"})");
  // A few rows depend on exact limits. 3000000000 is above 2147483647, the largest 32-bit int.
  // "triple" is a std::array, so it needs exactly 3 entries where a vector takes any number.
  // "@../.." starts at a root object, so its first ".." already leaves the scene. A binding's
  // unknown operation is reported at "target", not at "call".
  const Case cases[] = {
      {"unknown type", R"([{"type": "Nope"}])", "/components/0/type", "unknown type 'Nope'"},
      {"unknown field", R"([{"type": "Other", "valeu": 1}])", "/components/0/valeu",
       "unknown field 'valeu' of Other (did you mean 'value'?)"},
      {"far from any field", R"([{"type": "Other", "colour": 1}])", "/components/0/colour",
       "unknown field 'colour' of Other"},
      {"near a type", R"([{"type": "Reciever"}])", "/components/0/type",
       "unknown type 'Reciever' (did you mean 'Receiver'?)"},
      {"missing type", R"([{"value": 1}])", "/components/0", "needs \"type\""},
      {"int as string", R"([{"type": "Other", "value": "7"}])", "/components/0/value",
       "expected an integer, got string"},
      {"fraction for int", R"([{"type": "Other", "value": 1.5}])", "/components/0/value",
       "fraction"},
      {"int out of range", R"([{"type": "Other", "value": 3000000000}])", "/components/0/value",
       "out of range"},
      {"float as bool", R"([{"type": "Everything", "speed": true}])", "/components/0/speed",
       "expected a number, got boolean"},
      {"short vector", R"([{"type": "Everything", "offset": [1, 2]}])", "/components/0/offset",
       "expected [x, y, z]"},
      {"bad colour", R"([{"type": "Everything", "tint": "#12345"}])", "/components/0/tint",
       "colour"},
      {"bad list entry", R"([{"type": "Everything", "numbers": [1, "two"]}])",
       "/components/0/numbers/1", "expected an integer"},
      {"fixed list size", R"([{"type": "Everything", "triple": [1, 2]}])", "/components/0/triple",
       "expected 3 entries"},
      {"unknown enum name", R"([{"type": "Everything", "mode": "Tilt"}])", "/components/0/mode",
       "unknown value 'Tilt' (one of Keyboard, Mobile)"},
      {"unknown enum number", R"([{"type": "Everything", "mode": 3}])", "/components/0/mode",
       "no value 3"},
      {"unresolved reference", R"([{"type": "Everything", "target": "@/Nowhere"}])",
       "/components/0/target", "no object '/Nowhere'"},
      {"above the root", R"([{"type": "Everything", "target": "@../.."}])", "/components/0/target",
       "'..' goes above the root object '/Obj'"},
      {"reference without @", R"([{"type": "Everything", "target": "Obj"}])",
       "/components/0/target", "starts with '@'"},
      {"wrong component type", R"([{"type": "Everything", "receiver": "@/Obj#Other"}])",
       "/components/0/receiver", "Other is not a Receiver"},
      {"no such component", R"([{"type": "Everything", "receiver": "@/Obj"}])",
       "/components/0/receiver", "no Receiver on '/Obj'"},
      {"component for object", R"([{"type": "Everything", "target": "@/Obj#Other"}])",
       "/components/0/target", "expected a scene object, not a component"},
      {"unknown operation", R"([{"type": "Other"}, {"type": "Everything",
          "onClick": [{"target": "@/Obj#Other", "call": "Pong"}]}])",
       "/components/1/onClick/0/target", "unknown operation 'Pong' of Other"},
      {"no component with the operation", R"([{"type": "Everything",
          "onClick": [{"target": "@/Obj", "call": "Pong"}]}])",
       "/components/0/onClick/0/target", "no component with operation 'Pong'"},
      {"wrong argument kind", R"([{"type": "Receiver"}, {"type": "Everything",
          "onClick": [{"target": "@/Obj#Receiver", "call": "SelectLevel", "arg": "three"}]}])",
       "/components/1/onClick/0/arg", "takes int, not string"},
      {"argument for none", R"([{"type": "Receiver"}, {"type": "Everything",
          "onClick": [{"target": "@/Obj#Receiver", "call": "Ping", "arg": 1}]}])",
       "/components/1/onClick/0/arg", "takes no argument"},
      {"binding without call", R"([{"type": "Everything", "onClick": [{"target": "@/Obj"}]}])",
       "/components/0/onClick/0/call", "needs \"call\""},
      {"unknown template", R"([{"type": "Everything", "prefab": "template:t/Nope"}])",
       "/components/0/prefab", "unknown template 't/Nope'"},
      {"template path outside", R"([{"type": "Everything", "prefab": "template:../x"}])",
       "/components/0/prefab", "bad template path"},
      {"unknown asset", R"([{"type": "Everything", "mesh": "Sphere"}])", "/components/0/mesh",
       "unknown Mesh 'Sphere'"},
      {"asset of the wrong type", R"([{"type": "Everything", "clip": "Box"}])",
       "/components/0/clip", "unknown AudioClip 'Box'"},
  };
  // The last two rows expect wrong asset names to be reported while reading, so the registry is
  // given the table and checkAssets is turned on.
  registry_.setAssets(&assetTable_);
  platform::ReadOptions o = options();
  o.checkAssets = true;
  for (const Case& c : cases) {
    // Each row supplies just a components array. Wrapping it in a single object fixes the start of
    // the expected path at /objects/0.
    const std::string text =
        std::string(R"({"objects": [{"name": "Obj", "components": )") + c.components + "}]}";
    auto bp = platform::readText(o, text, "scenes/Case.json");
    ASSERT_FALSE(bp->ok()) << c.what;
    // The closing ": " marks the end of the path. For the missing type the wanted text is
    // "scenes/Case.json: /objects/0/components/0: ", which a fault deeper down, such as at
    // /components/0/value, would not match.
    const std::string want = std::string("scenes/Case.json: /objects/0") + c.path + ": ";
    const std::string all = faults(*bp);
    EXPECT_NE(all.find(want), std::string::npos) << c.what << "\n" << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << c.what << "\n" << all;
  }
}

TEST_F(DataTest, ObjectAndFileLevelFaults) {
  struct FileCase {
    const char* what;
    const char* text;
    const char* expect;
  };
  const FileCase cases[] = {
      {"syntax", "{\"objects\": [\n  {\"name\": }]}", "Case.json: line 2, column"},
      {"unknown object key", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae: unknown key"},
      {"unknown scene key", R"({"objects": [], "extra": 1})", "Case.json: /extra: unknown key"},
      {"name not string", R"({"objects": [{"name": 3}]})", "/objects/0/name: expected a string"},
      {"layer range", R"({"objects": [{"layer": 40}]})", "/objects/0/layer: layer must be 0 to 31"},
      {"active not bool", R"({"objects": [{"active": 1}]})", "/objects/0/active: expected true"},
      {"children not array", R"({"objects": [{"children": {}}]})", "/objects/0/children"},
      {"non-finite", R"({"objects": [{"position": [1, 2, 1e999]}]})", "1e999"},
      {"deep nesting", nullptr, "nesting deeper than"},
      {"unknown template", R"({"objects": [{"template": "x/Y"}]})",
       "/objects/0/template: unknown template 'x/Y'"},
      {"override of nothing",
       R"({"objects": [{"template": "t/Plain", "overrides": {"Nope": {}}}]})",
       "/objects/0/overrides/Nope: no object 'Nope' in template 't/Plain'"},
      {"override of missing component",
       R"({"objects": [{"template": "t/Plain", "overrides": {"#Other": {"value": 1}}}]})",
       "/objects/0/overrides/#Other: no Other on 'the template root'"},
  };
  // Plain has neither children nor components, so both override rows address something that does
  // not exist. The key "#Other" has no object name before the "#" and therefore means the
  // template's root.
  write("templates/t/Plain.json", R"({"name": "Plain"})");
  for (const FileCase& c : cases) {
    // 200 opening and 200 closing brackets balance, so the text is well-formed JSON and its depth
    // is what gets refused.
    std::string text = c.text ? c.text : std::string(200, '[') + std::string(200, ']');
    auto bp = platform::readText(options(), text, "Case.json");
    ASSERT_FALSE(bp->ok()) << c.what;
    EXPECT_NE(faults(*bp).find(c.expect), std::string::npos) << c.what << "\n" << faults(*bp);
  }
}

TEST_F(DataTest, ManyFaultsAreCountedPastTheLimit) {
  std::string text = R"({"objects": [)";
  // The comma goes before each entry but the first, since a trailing comma would be a syntax error
  // and hide the 50 unknown keys this test needs.
  for (int i = 0; i < 50; ++i) text += std::string(i ? "," : "") + R"({"bad": 1})";
  text += "]}";
  platform::ReadOptions o = options();
  o.maxDiagnostics = 10;
  auto bp = platform::readText(o, text, "Many.json");
  // 50 objects with one fault each: 10 are stored and the other 40 only counted. The summary
  // spells out one fault, so it speaks of 10 + 40 - 1 = 49 more.
  EXPECT_EQ(bp->diagnostics().size(), 10u);
  EXPECT_EQ(bp->uncountedDiagnostics(), 40u);
  EXPECT_NE(bp->errorSummary().find("(and 49 more errors)"), std::string::npos);
}

TEST_F(DataTest, TooManyObjectsStopsReading) {
  write("templates/t/Four.json",
        R"({"name": "F", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
  std::string text = R"({"objects": [)";
  // Each inclusion brings four objects, the root and three children, so the 20 would make 80.
  // Twelve of them make 48, and the thirteenth would pass the limit of 50.
  for (int i = 0; i < 20; ++i) text += std::string(i ? "," : "") + R"({"template": "t/Four"})";
  text += "]}";
  platform::ReadOptions o = options();
  o.maxObjects = 50;
  auto bp = platform::readText(o, text, "Big.json");
  EXPECT_FALSE(bp->ok());
  EXPECT_NE(bp->errorSummary().find("more than 50 objects"), std::string::npos);
  // Reading has to stop at the limit, not merely report it afterwards, or a small file could still
  // expand into a huge blueprint.
  EXPECT_LE(bp->objectCount(), 50u);
}

TEST_F(DataTest, CheckReportsEveryFaultOnceAcrossScenesTemplatesAndTheBuildList) {
  write("scenes/build.json", R"({"scenes": ["One", "Missing", "../One"]})");
  // The faulty template is included twice by One and once by Two, and is also checked as a file of
  // its own, yet its fault may appear once only.
  write("templates/t/Shared.json", R"({"name": "S", "components": [{"type": "Other", "x": 1}]})");
  write("scenes/One.json", R"({"objects": [{"template": "t/Shared"}, {"template": "t/Shared"},
      {"name": "Car", "components": [{"type": "Receiver", "canControl": true}]}]})");
  write("scenes/Two.json", R"({"objects": [{"template": "t/Shared"}]})");
  registry_.setAssets(&assetTable_);
  const platform::CheckReport r = platform::checkSceneData(registry_, {}, assets());
  // The four are build.json, One.json, Two.json and Shared.json.
  EXPECT_EQ(r.files, 4u);
  std::vector<std::string> texts;
  for (auto& d : r.diagnostics) texts.push_back(d.text());
  // Comparing whole vectors fixes the order as well as the content: by file path in byte order,
  // which puts "One.json" before "build.json" because capitals sort first.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "assets/scenes/One.json: /objects/2/components/0/canControl: unknown "
                       "field 'canControl' of Receiver",
                       "assets/scenes/build.json: /scenes/1: no scene file for 'Missing'",
                       "assets/scenes/build.json: /scenes/2: '../One' is not a plain scene name",
                       "assets/templates/t/Shared.json: /components/0/x: unknown field 'x' of "
                       "Other",
                   }));

  // One file, found by its own folder; and a path that is not there.
  const auto one = platform::checkSceneData(registry_, {assets() / "scenes" / "Two.json"}, {});
  // Two.json has no fault of its own. The one reported comes from the template it includes, and it
  // names the template's file, where the mistake has to be corrected.
  ASSERT_EQ(one.diagnostics.size(), 1u);
  EXPECT_EQ(one.diagnostics[0].file, "assets/templates/t/Shared.json");
  // A path that does not exist must count as a failure; otherwise a mistyped path would look like
  // a check that found no faults.
  const auto none = platform::checkSceneData(registry_, {assets() / "nothing"}, assets());
  EXPECT_FALSE(none.ok());
}
