// The generated-files check over small made-up trees: a generator that writes one file
// beside itself, a committed copy that matches it or not, and the ways generators go wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first, so a case can name files at any depth and in any order. Binary
// mode keeps each \n as written on every platform, which matters when output is compared with a
// committed copy. The temporary stream closes at the end of its statement, so the text is on disk
// before a script runs.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A missing file reads as an empty string, because a stream that failed to open yields no
// characters.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes Out.json beside itself from the number in its own folder's Count.txt.
const char* const kGenerator =
    "#!/usr/bin/env python3\n"
    "import os\n"
    "here = os.path.dirname(os.path.abspath(__file__))\n"
    "n = open(os.path.join(here, 'Count.txt')).read().strip()\n"
    "open(os.path.join(here, 'Out.json'), 'w').write('{\"n\": ' + n + '}\\n')\n";

// Runs the repository's own script but points it at the given tree through --root. Extra arguments
// such as --write follow the root, and without them the script only reports.
testsupport::RunResult check(const fs::path& root, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--root", root.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return testsupport::runProgram(CARPARK_SOURCE_DIR "/scripts/check-assets", args);
}

}  // namespace

TEST(CheckAssets, PassesOnlyWhenEveryGeneratedFileIsAsCommitted) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    /// Empty: passes; otherwise a piece of what it must say.
    const char* fault;
  };
  // Each tree differs from the passing one in one respect. In the second, Count.txt holds 4, so
  // the generator writes {"n": 4} over a committed {"n": 3}. The last generator appends a 1 to
  // X.txt on each run, so one run leaves 1, the next 11, and no committed copy could ever match.
  const Case cases[] = {
      {"as committed",
       {{"assets/a/gen.py", kGenerator},
        {"assets/a/Count.txt", "3"},
        {"assets/a/Out.json", "{\"n\": 3}\n"}},
       ""},
      {"out of date",
       {{"assets/a/gen.py", kGenerator},
        {"assets/a/Count.txt", "4"},
        {"assets/a/Out.json", "{\"n\": 3}\n"}},
       "assets/a/Out.json differs: assets/a/gen.py writes it otherwise"},
      {"never committed",
       {{"assets/a/gen.py", kGenerator}, {"assets/a/Count.txt", "3"}},
       "assets/a/Out.json is new"},
      {"a helper module and a Blender script are not run",
       {{"assets/a/gen.py", kGenerator},
        {"assets/a/Count.txt", "3"},
        {"assets/a/Out.json", "{\"n\": 3}\n"},
        {"assets/a/helpers.py", "raise SystemExit(3)\n"},
        {"assets/source/model.py", "#!/usr/bin/env python3\nimport bpy\nraise SystemExit(3)\n"}},
       ""},
      {"a generator that fails",
       {{"assets/a/gen.py", "#!/usr/bin/env python3\nraise SystemExit(3)\n"}},
       "assets/a/gen.py failed (3)"},
      {"a generator whose output never settles (it reads what it wrote)",
       {{"assets/a/grow.py", "#!/usr/bin/env python3\nopen('X.txt', 'a').write('1')\n"}},
       "still change files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir tree;
    for (const auto& [file, text] : c.files) write(tree.path() / file, text);
    const auto run = check(tree.path());
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
    } else {
      // The exit code is 1 even where the generator itself exits with 3; its own code shows up
      // only inside the message.
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
    }
  }
}

TEST(CheckAssets, WriteBringsTheTreeInStepAndTouchesNothingElse) {
  testsupport::TempDir tree;
  write(tree.path() / "assets/a/gen.py", kGenerator);
  write(tree.path() / "assets/a/Count.txt", "5");
  write(tree.path() / "assets/a/Out.json", "{\"n\": 3}\n");
  // The order matters: the plain check must fail and leave the 3 in place before --write turns it
  // into 5, and the last check shows that the written tree then passes.
  ASSERT_EQ(check(tree.path()).exitCode, 1);
  EXPECT_EQ(read(tree.path() / "assets/a/Out.json"), "{\"n\": 3}\n") << "a check writes nothing";
  ASSERT_EQ(check(tree.path(), {"--write"}).exitCode, 0);
  EXPECT_EQ(read(tree.path() / "assets/a/Out.json"), "{\"n\": 5}\n");
  // Python can leave bytecode caches beside the modules it loads, and such a folder must not stay
  // behind in the tree.
  EXPECT_FALSE(fs::exists(tree.path() / "assets/a/__pycache__"));
  EXPECT_EQ(check(tree.path()).exitCode, 0);
}

// Runs without --write over the real source tree, so it fails when a generator or its input
// changes and the regenerated output is not committed with it.
TEST(CheckAssets, TheShippedAssetsAreWhatTheirGeneratorsWrite) {
  const auto run = check(CARPARK_SOURCE_DIR);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}
