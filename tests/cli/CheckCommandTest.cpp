/*
 * Runs the program's --check on asset folders and compares its exit code and report. The
 * repository's own assets must pass; a misspelt field or a missing path must give exit code 1 and
 * a message. For the misspelling, a helper edits one scene in a temporary copy and returns the
 * file and JSON path, from which the test builds the exact message it expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/RegisterComponents.h"
#include "platform/data/Registry.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::runCarpark;

namespace {

nlohmann::json readJson(const fs::path& f) {
  std::ifstream in(f);
  return nlohmann::json::parse(in);
}

struct Misspelt {
  fs::path file;
  std::string pointer;  // JSON path of the misspelt key
  std::string key;
};

// Renames the first component field of a real scene in `assets` to a name its type does
// not have (the field with its last letter dropped, "canControll" -> "canControl").
std::optional<Misspelt> misspellAField(const fs::path& assets) {
  platform::Registry registry;
  carpark::registerAllComponents(registry);
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(assets / "scenes"))
    if (e.path().extension() == ".json" && e.path().filename() != "build.json")
      files.push_back(e.path());
  // Directory order is unspecified; sorting makes each run pick the same field.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    nlohmann::json doc = readJson(f);
    if (!doc.contains("objects")) continue;
    auto& objects = doc["objects"];
    for (size_t o = 0; o < objects.size(); ++o) {
      if (!objects[o].contains("components")) continue;
      auto& comps = objects[o]["components"];
      for (size_t c = 0; c < comps.size(); ++c) {
        const auto* type = registry.find(comps[c].value("type", ""));
        // Without a registered type there is no field list to check the shortened name against.
        if (!type) continue;
        for (auto& [key, value] : comps[c].items()) {
          std::string wrong = key.substr(0, key.size() - 1);
          // Passes over the type key, which selects the component, very short keys, and shortened
          // names that are fields themselves and so would be no fault.
          if (key == "type" || key.size() < 3 || type->field(wrong)) continue;
          // Key and value refer into the component about to change, so both are copied before the
          // erase. The erase also ends the use of this iteration, which is why the function
          // returns right after.
          nlohmann::json v = value;
          std::string original = key;
          comps[c].erase(original);
          comps[c][wrong] = v;
          // Overwrites the scene in place, so the caller must pass a copy of the assets.
          std::ofstream(f) << doc.dump(2);
          return Misspelt{
              f, "/objects/" + std::to_string(o) + "/components/" + std::to_string(c) + "/" + wrong,
              wrong};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

TEST(CheckCommand, TheRepositorysAssetsHaveNoFaults) {
  auto r = runCarpark({"--check", CARPARK_SOURCE_DIR "/assets"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("no faults"), std::string::npos) << r.out;
  // With no path given, the program finds the assets by itself.
  EXPECT_EQ(runCarpark({"--check"}).exitCode, 0);
}

TEST(CheckCommand, AMisspeltFieldIsNamedWithFileAndPath) {
  testsupport::TempDir dir;
  // The folder name matters, because the report's paths are expected to begin with "assets/".
  const fs::path assets = dir.path() / "assets";
  fs::copy(CARPARK_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);

  std::string expect;
  if (auto m = misspellAField(assets)) {
    // Gives a line such as "assets/scenes/A.json: /objects/0/components/1/canControl: unknown
    // field 'canControl'".
    expect = "assets/" + fs::relative(m->file, assets).generic_string() + ": " + m->pointer +
             ": unknown field '" + m->key + "'";
  } else {
    // No scene with a registered component yet: misspell a field of a made-up scene object.
    std::ofstream(assets / "scenes" / "Typo.json") << R"({"objects": [{"name": "A", "activ": 1}]})";
    expect = "assets/scenes/Typo.json: /objects/0/activ: unknown key 'activ'";
  }
  auto r = runCarpark({"--check", assets.string()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(expect), std::string::npos) << "expected: " << expect << "\n" << r.out;
}

TEST(CheckCommand, APathThatIsNotThereIsAFault) {
  testsupport::TempDir dir;
  auto r = runCarpark({"--check", (dir.path() / "missing").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("no such file or folder"), std::string::npos) << r.out;
}
