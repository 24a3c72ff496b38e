/*
 * Runs the prefs command in process and checks its exit status, its two output streams and what is
 * left in the store on disk. A helper runs one command on a folder, and that folder is what
 * carries state from one command to the next, so a set is checked by a later get, list or direct
 * opening of the store. The tests expect status 0 for success, 2 for rejected words or values, and
 * 1 for a store that cannot be used or written. The test of the game's own keys calls the command
 * directly, because it must also pass the function that tells a key's kind.
 */
#include "platform/storage/PrefsCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/storage/PreferenceStore.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using testsupport::TempDir;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Passes no key-kind function, so the kind of a stored value comes from the option or from how the
// text looks.
Outcome prefs(const std::filesystem::path& dir, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = runPrefsCommand(args, dir, out, err);
  return {status, out.str(), err.str()};
}

TEST(PrefsCommand, SetThenGetKeepsValueAndKind) {
  struct Case {
    std::vector<std::string> set;  // after "set"
    std::string key;
    std::string printed;
    PreferenceStore::Kind kind;
  };
  // The stored kind follows the text unless an option forces it: "5" alone would be an int, but
  // with --float on either side of the key and value it is stored as a float and printed "5.0". In
  // the last row "--" ends the options, so "--int" becomes the key and "-5" its value.
  const Case cases[] = {
      {{"Coins", "1400"}, "Coins", "1400", PreferenceStore::Kind::Int},
      {{"Coins", "-2147483648"}, "Coins", "-2147483648", PreferenceStore::Kind::Int},
      {{"Coins", "+7"}, "Coins", "7", PreferenceStore::Kind::Int},
      {{"Vol", "0.1"}, "Vol", "0.1", PreferenceStore::Kind::Float},
      {{"Vol", "3.0"}, "Vol", "3.0", PreferenceStore::Kind::Float},  // not "3": that is an int
      {{"Vol", "-2."}, "Vol", "-2.0", PreferenceStore::Kind::Float},
      {{"Vol", "1e10"}, "Vol", "1e+10", PreferenceStore::Kind::Float},
      {{"Vol", "2E3"}, "Vol", "2000.0", PreferenceStore::Kind::Float},
      {{"Vol", "-inf"}, "Vol", "-inf", PreferenceStore::Kind::Float},
      {{"Vol", "NaN"}, "Vol", "nan", PreferenceStore::Kind::Float},
      {{"--float", "Vol", "5"}, "Vol", "5.0", PreferenceStore::Kind::Float},
      {{"Vol", "5", "--float"}, "Vol", "5.0", PreferenceStore::Kind::Float},
      {{"--int", "Vol", "5"}, "Vol", "5", PreferenceStore::Kind::Int},
      {{"--", "--int", "-5"}, "--int", "-5", PreferenceStore::Kind::Int},
  };
  for (const Case& c : cases) {
    // A new folder for each case, since the rows reuse the same keys and an earlier value could
    // hide a set that stored nothing.
    TempDir dir;
    std::vector<std::string> args = {"set"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    const Outcome set = prefs(dir.path(), args);
    // Stops the test on failure, because the lookup at the end of the loop dereferences the stored
    // entry without checking that it exists.
    ASSERT_EQ(set.status, 0) << c.printed << ": " << set.err;
    EXPECT_EQ(set.out, "");
    const Outcome get = prefs(dir.path(), {"get", c.key});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, c.printed + "\n");
    EXPECT_EQ(PreferenceStore::open(dir.path())->find(c.key)->kind, c.kind) << c.printed;
  }
}

TEST(PrefsCommand, BadValuesAreRejectedAndNothingIsWritten) {
  // The rejected value must be the last word of each row, as the loop looks for args.back() in the
  // message. 2147483648 and -2147483649 lie one step outside the 32-bit range, whose lower end the
  // test above accepts.
  const std::vector<std::vector<std::string>> cases = {
      {"set", "K", "abc"},         {"set", "K", ""},
      {"set", "K", "12abc"},       {"set", "K", " 5"},
      {"set", "K", "0x10"},        {"set", "K", "1.5.2"},
      {"set", "K", "+-3"},         {"set", "K", "2147483648"},
      {"set", "K", "-2147483649"}, {"set", "K", "99999999999999999999"},
      {"set", "K", "1e999"},       {"set", "--int", "K", "1.5"},
  };
  // One folder serves all the rows, so the single list after the loop shows whether any of them
  // wrote something.
  TempDir dir;
  for (const auto& args : cases) {
    const Outcome r = prefs(dir.path(), args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find(args.back()), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(prefs(dir.path(), {"list"}).out, "");
  // The digits are well formed here, so the message has to name the range as the reason.
  EXPECT_NE(prefs(dir.path(), {"set", "K", "2147483648"}).err.find("out of range"),
            std::string::npos);
}

TEST(PrefsCommand, UsageErrorsExitTwoWithUsageOnErr) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frob"},
      {"get"},
      {"get", "a", "b"},
      {"set", "K"},
      {"set", "K", "1", "2"},
      {"list", "extra"},
      {"reset", "now"},
      {"LIST"},
  };
  TempDir dir;
  for (const auto& args : cases) {
    const Outcome r = prefs(dir.path(), args);
    EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(r.err.find("usage: carpark prefs"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  // Asking for help prints the same usage text, but on the normal output and with status 0.
  const Outcome help = prefs(dir.path(), {"help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: carpark prefs"), std::string::npos);
}

TEST(PrefsCommand, ListIsSortedAndReadsBackIntoAnIdenticalStore) {
  TempDir source;
  {
    // The inner block ends the store object's life before the command opens the same folder.
    auto store = PreferenceStore::open(source.path());
    store->setInt("LevelNum", 3);
    // Values that a careless text form would lose: the lowest int, the largest finite float, the
    // smallest denormal, a whole number that must stay a float, and negative zero.
    store->setInt("Coins", std::numeric_limits<int32_t>::min());
    store->setFloat("Minutes1", 0.1f);
    store->setFloat("Big", 3.4028235e38f);
    store->setFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store->setFloat("Whole", 16777216.0f);
    store->setFloat("Neg", -0.0f);
  }
  const Outcome list = prefs(source.path(), {"list"});
  ASSERT_EQ(list.status, 0);
  // Big was stored fourth, so finding it on the first line shows that the list is sorted and not
  // in order of insertion.
  EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "Big=3.4028235e+38");

  // Feed every KEY=VALUE line back through set on an empty store.
  TempDir copy;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    // No kind is passed along, so the printed text alone must bring it back: a whole float has to
    // be listed with its ".0" or it would return as an int. Negative values must also get through
    // without being taken for options.
    ASSERT_EQ(prefs(copy.path(), {"set", line.substr(0, eq), line.substr(eq + 1)}).status, 0)
        << line;
  }
  const auto want = PreferenceStore::open(source.path())->entries();
  const auto got = PreferenceStore::open(copy.path())->entries();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].key, want[i].key);
    EXPECT_EQ(got[i].kind, want[i].kind) << want[i].key;
    EXPECT_EQ(got[i].intValue, want[i].intValue) << want[i].key;
    // Compares bits because -0.0f == 0.0f is true, so a plain comparison would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(got[i].floatValue),
              std::bit_cast<uint32_t>(want[i].floatValue))
        << want[i].key;
  }
}

TEST(PrefsCommand, ReadsOfAMissingStoreCreateNothing) {
  TempDir dir;
  // Names a folder that does not exist yet; a get or a list must leave it that way, and a missing
  // key reads as 0.
  const auto data = dir.path() / "data";
  EXPECT_EQ(prefs(data, {"get", "Coins"}).out, "0\n");
  EXPECT_EQ(prefs(data, {"list"}).out, "");
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(PrefsCommand, ResetDeletesEveryKey) {
  TempDir dir;
  ASSERT_EQ(prefs(dir.path(), {"set", "Coins", "5"}).status, 0);
  ASSERT_EQ(prefs(dir.path(), {"set", "Vol", "0.5"}).status, 0);
  const Outcome reset = prefs(dir.path(), {"reset"});
  EXPECT_EQ(reset.status, 0);
  EXPECT_EQ(prefs(dir.path(), {"list"}).out, "");
  EXPECT_EQ(prefs(dir.path(), {"get", "Coins"}).out, "0\n");
}

TEST(PrefsCommand, UnusableDataDirIsAStoreFailure) {
  TempDir dir;
  // The temporary stream closes at the end of the statement, leaving a regular file where a folder
  // is needed, so no folder can be made beneath it.
  std::ofstream(dir.path() / "file") << "x";
  const Outcome r = prefs(dir.path() / "file" / "sub", {"set", "K", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot create"), std::string::npos) << r.err;
  // A data folder that is itself a file: every subcommand says so, none pretends it is empty.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, {"get", "Coins"}, {"set", "K", "1"}, {"reset"}}) {
    const Outcome f = prefs(dir.path() / "file", args);
    EXPECT_EQ(f.status, 1) << args[0];
    EXPECT_NE(f.err.find("is not a folder"), std::string::npos) << args[0] << ": " << f.err;
    EXPECT_EQ(f.out, "") << args[0];
  }
}

TEST(PrefsCommand, TheGamesKeysTakeOnlyFiniteValuesAndAKeyIsNeverEmpty) {
  // An empty optional marks a key the game does not know. Both known kinds are covered because nan
  // and inf must be refused for the int key and the float key alike.
  const KnownKeyKind known = [](std::string_view key) -> std::optional<PreferenceStore::Kind> {
    if (key == "Coins") return PreferenceStore::Kind::Int;
    if (key == "Seconds0") return PreferenceStore::Kind::Float;
    return std::nullopt;
  };
  TempDir dir;
  const std::vector<std::vector<std::string>> cases = {
      {"set", "Coins", "nan"},    {"set", "Coins", "inf"},     {"set", "Seconds0", "nan"},
      {"set", "Seconds0", "inf"}, {"set", "Seconds0", "-INF"}, {"set", "", "5"},
  };
  for (const auto& args : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(runPrefsCommand(args, dir.path(), out, err, known), 2) << args[1] << args[2];
    EXPECT_FALSE(err.str().empty());
    const std::string text = err.str();
    // A refused value of a known key gets exactly one line of error; for the empty key it is
    // enough that some message appears.
    if (!args[1].empty()) {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
  }
  EXPECT_EQ(prefs(dir.path(), {"list"}).out, "") << "nothing written";
}

TEST(PrefsCommand, QuotedInputIsCutAndEscaped) {
  TempDir dir;
  // A terminal escape sequence followed by 5 << 20, that is 5,242,880, letters. One word thus
  // tests both the escaping of control bytes and the cutting of long input.
  const std::string huge = "\x1b[2J" + std::string(5 << 20, 'w');
  // The word is tried as a value and as a subcommand, since both are quoted back in an error.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "K", huge}, {huge}}) {
    const Outcome r = prefs(dir.path(), args);
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 1000u) << "the word is not quoted whole";
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw control bytes";
    // The doubled backslash looks for the four visible characters \x1b, not for the control byte
    // itself.
    EXPECT_NE(r.err.find("\\x1b[2Jwww"), std::string::npos) << r.err.substr(0, 200);
    EXPECT_NE(r.err.find("bytes, cut"), std::string::npos);
  }
}

TEST(PrefsCommand, AReadOnlySaveIsNotReportedAsWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes a mode 444 file; the store test covers it as nobody";
  TempDir dir;
  // This set has to come first: it creates the database file whose permissions are then reduced to
  // reading.
  ASSERT_EQ(prefs(dir.path(), {"set", "Coins", "77"}).status, 0);
  std::filesystem::permissions(dir.path() / "prefs.sqlite3", std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::group_read |
                                                                 std::filesystem::perms::others_read);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "Coins", "5"}, {"reset"}}) {
    const Outcome r = prefs(dir.path(), args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
  }
  // Reading must still work on the read-only file, and 77 shows that neither the refused set nor
  // the refused reset changed it.
  EXPECT_EQ(prefs(dir.path(), {"get", "Coins"}).out, "77\n");
}

}  // namespace
}  // namespace platform
