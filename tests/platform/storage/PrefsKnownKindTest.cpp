// `prefs set` on a key the game knows: the key's own kind is kept whatever the text looks
// like, and a value of another kind is refused with one line and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/PreferenceStore.h"
#include "platform/storage/PrefsCommand.h"
#include "support/TempDir.h"

namespace platform {
namespace {

std::optional<PreferenceStore::Kind> gameKinds(std::string_view key) {
  if (key == "Coins") return PreferenceStore::Kind::Int;
  if (key == "Seconds0") return PreferenceStore::Kind::Float;
  return std::nullopt;
}

TEST(PrefsKnownKind, AKnownKeyKeepsItsKindAndRefusesWhatDoesNotFit) {
  struct Case {
    std::vector<std::string> set;  // after "set"
    int status;
    std::string stored;  // as `get` prints it afterwards ("0" when nothing was written)
  };
  const Case cases[] = {
      {{"Coins", "5"}, 0, "5"},
      {{"Coins", "5.5"}, 2, "0"},           // a float in an integer key: refused
      {{"Coins", "1e3"}, 2, "0"},           // looks like a float: not a whole number as typed
      {{"Coins", "nan"}, 2, "0"},
      {{"Coins", "99999999999"}, 2, "0"},   // beyond 32 bits
      {{"--float", "Coins", "5"}, 2, "0"},  // asking for the wrong kind is refused too
      {{"Seconds0", "3"}, 0, "3.0"},        // an integer text in a float key stays a float
      {{"Seconds0", "44.95"}, 0, "44.95"},
      {{"--int", "Seconds0", "3"}, 2, "0"},
      {{"Seconds0", "soon"}, 2, "0"},
      {{"Mine", "5.5"}, 0, "5.5"},  // a key the game does not know: as the text looks
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    std::vector<std::string> args = {"set"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    std::ostringstream out, err;
    EXPECT_EQ(runPrefsCommand(args, dir.path(), out, err, gameKinds), c.status) << c.set[1];
    if (c.status != 0) {
      const std::string e = err.str();
      EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
      EXPECT_NE(e.find("does not fit"), std::string::npos) << e;
    }
    std::ostringstream got, ignored;
    runPrefsCommand({"get", c.set[c.set.size() - 2]}, dir.path(), got, ignored, gameKinds);
    EXPECT_EQ(got.str(), c.stored + "\n") << c.set[1];
  }
}

}  // namespace
}  // namespace platform
