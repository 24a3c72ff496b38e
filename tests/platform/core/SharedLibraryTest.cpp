// Loading optional libraries: what a missing library or function says, and where the game's
// own modules are looked for.
#include "platform/core/SharedLibrary.h"

#include <gtest/gtest.h>

using platform::openSharedLibrary;

TEST(SharedLibrary, MissingLibrariesGiveOneLineNamingEveryCandidate) {
  std::string error = "stale";
  EXPECT_EQ(openSharedLibrary({"libcarpark-none.so.9", "/nowhere/libcarpark-none.so"}, error),
            nullptr);
  EXPECT_NE(error.find("libcarpark-none.so.9, /nowhere/libcarpark-none.so"), std::string::npos)
      << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;

  // A later candidate that loads wins, and clears what the earlier ones said.
  void* libm = openSharedLibrary({"libcarpark-none.so.9", "libm.so.6"}, error);
  ASSERT_NE(libm, nullptr) << error;
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(openSharedLibrary({"libm.so.6"}, error), libm);

  std::string missing;
  double (*cosine)(double) = nullptr;
  platform::bindSymbol(libm, cosine, "cos", missing);
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  void (*absent)() = nullptr;
  platform::bindSymbol(libm, absent, "carpark_no_such_function", missing);
  platform::bindSymbol(nullptr, absent, "cos", missing);
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(missing, "carpark_no_such_function, cos");
}

TEST(SharedLibrary, ModulesAreLookedForBesideTheExecutableThenInTheInstallsLibFolder) {
  const auto dirs = platform::moduleSearchDirs();
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], std::filesystem::canonical(CARPARK_BUILD_DIR));
  EXPECT_EQ(dirs[1], dirs[0].parent_path() / "lib" / "carpark");
}
