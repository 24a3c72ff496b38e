// The layering check over small made-up trees: a CMakeLists.txt with a few libraries and
// the sources that include one another, so each fault it must catch is seen on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// One made-up tree and the verdict expected on it. The modules text becomes the tree's
// CMakeLists.txt, and the files are written beside it.
struct Case {
  const char* name;
  /// The libraries: carpark_module lines.
  std::string modules;
  /// File (under the tree) -> text.
  std::map<std::string, std::string> files;
  /// Empty: the check passes; otherwise a piece of what it must say.
  const char* fault;
};

// Makes the missing parent folders first, and writes in binary so that line ends, and with them
// the line numbers in the faults, are the same on every platform.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The first word names the library, the second its folder under src, and the rest are the
// libraries it links. The last line thus declares carpark_vehicle, built from src/vehicle and
// linking carpark_state.
const char* const kLayers =
    "carpark_module(core platform/core)\n"
    "carpark_module(state state carpark_core)\n"
    "carpark_module(vehicle vehicle carpark_state)\n";

// Every link in kLayers is used by at least one include here: state includes core, and vehicle
// includes state. Dropping either include would leave a link that nothing needs, which is a fault
// in itself.
const std::map<std::string, std::string> kClean = {
    {"src/platform/core/Core.h", "#pragma once\n"},
    {"src/state/Keys.h", "#include \"platform/core/Core.h\"\n"},
    {"src/vehicle/Car.cpp", "#include \"vehicle/Car.h\"\n#include \"state/Keys.h\"\n"},
    {"src/vehicle/Car.h", "#pragma once\n"}};

// The map is taken by value, so kClean stays as it is for the other cases. A path already in the
// map has its text replaced, as with Car.cpp, and a new one such as Keys.cpp is added.
std::map<std::string, std::string> with(std::map<std::string, std::string> files,
                                        const std::string& file, const std::string& text) {
  files[file] = text;
  return files;
}

}  // namespace

TEST(CheckDeps, PassesADeclaredTreeAndNamesEachFaultWithItsPlace) {
  // The number after a path is the line of the offending include: with <vector> first and <SDL.h>
  // second, the fault is at Car.cpp:2. The case with the missing header keeps its include of
  // state/Keys.h, so the link to carpark_state stays in use and the missing file is the one thing
  // wrong.
  const Case cases[] = {
      {"clean", kLayers, kClean, ""},
      {"an include the library does not link", kLayers,
       with(kClean, "src/state/Keys.cpp",
            "#include \"state/Keys.h\"\n#include \"vehicle/Car.h\"\n"),
       "src/state/Keys.cpp:2: includes src/vehicle, which carpark_state does not link"},
      {"a link nothing includes",
       "carpark_module(core platform/core)\ncarpark_module(state state carpark_core)\n"
       "carpark_module(vehicle vehicle carpark_state carpark_core)\n",
       kClean, "carpark_vehicle links carpark_core but src/vehicle includes nothing of it"},
      {"folders in a circle, each edge declared",
       "carpark_module(core platform/core)\ncarpark_module(state state carpark_core "
       "carpark_vehicle)\n"
       "carpark_module(vehicle vehicle carpark_state)\n",
       with(kClean, "src/state/Keys.cpp", "#include \"vehicle/Car.h\"\n"),
       "circle: src/state -> src/vehicle -> src/state"},
      {"the platform reaching into the game",
       "carpark_module(core platform/core carpark_state)\ncarpark_module(state state)\n"
       "carpark_module(vehicle vehicle carpark_state)\n",
       {{"src/platform/core/Core.cpp", "#include \"state/Keys.h\"\n"},
        {"src/state/Keys.h", "#pragma once\n"},
        {"src/vehicle/Car.cpp", "#include \"state/Keys.h\"\n"}},
       "the platform layer includes game code (src/state)"},
      {"game code reaching a backend's header", kLayers,
       with(kClean, "src/vehicle/Car.cpp", "#include <vector>\n#include <SDL.h>\n"),
       "src/vehicle/Car.cpp:2: game code includes <SDL.h>"},
      {"an include of no file", kLayers,
       with(kClean, "src/vehicle/Car.cpp",
            "#include \"vehicle/Gone.h\"\n#include \"state/Keys.h\"\n"),
       "src/vehicle/Car.cpp:1: \"vehicle/Gone.h\" names no file"},
      {"a folder no library builds", kLayers, with(kClean, "src/garage/Shop.cpp", "\n"),
       "src/garage/Shop.cpp: no library or test in CMakeLists.txt builds it"},
      {"a test reaching past the layers it links",
       std::string(kLayers) + "carpark_tests(state state carpark_state)\n" +
           "add_library(carpark_test_support STATIC x.cpp)\n",
       with(kClean, "tests/state/KeysTest.cpp",
            "#include \"state/Keys.h\"\n#include \"vehicle/Car.h\"\n"),
       "tests/state/KeysTest.cpp:2: includes src/vehicle, which no layer test_state links "
       "provides"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir tree;
    // Every tree starts with a comment that looks like a declaration. A check that read it as one
    // would see a library x that no case expects, so this shows that comments are skipped.
    write(tree.path() / "CMakeLists.txt",
          std::string("# a comment with carpark_module(x y) in it\n") + c.modules);
    for (const auto& [file, text] : c.files) write(tree.path() / file, text);
    const auto run = testsupport::runProgram(CARPARK_SOURCE_DIR "/scripts/check-deps",
                                             {"--root", tree.path().string()});
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
    } else {
      EXPECT_EQ(run.exitCode, 1);
      // Only a piece of the message is looked for, since one change can break more than one rule.
      // The SDL case, for instance, also drops the include that made use of carpark_state.
      EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
    }
  }
}

// No --root is given, so the script works on its default tree. A new include between folders needs
// its link declared in CMakeLists.txt, or this test fails.
TEST(CheckDeps, TheRepositoryItselfIsDeclaredAndOneWay) {
  const auto run = testsupport::runProgram(CARPARK_SOURCE_DIR "/scripts/check-deps", {});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}
