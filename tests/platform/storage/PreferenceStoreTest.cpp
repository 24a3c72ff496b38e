/*
 * Checks a store of int and float values kept in an SQLite file, using temporary directories or a
 * store in memory. Tests of durability write through one store, close it by ending its scope and
 * open a second on the same directory, so that what they read comes from the file. Others put
 * damage, a read-only file or an impossible path where the store belongs, then look at the folder
 * and the log. In those tests the LogCapture is made before the store is opened, so that nothing
 * reported while opening is missed.
 */
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/DamagedFile.h"
#include "support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the caller goes on to open it.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database file with a connection of the test's own.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it. The result is asserted after the
  // connection is closed, because a failing ASSERT returns from the function at once and would
  // leave the database open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length is tested first: for a string shorter than the tail the subtraction would wrap and
  // compare would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Set-aside files in `dir`; with `companions` also their -wal/-shm files.
std::vector<fs::path> damagedFiles(const fs::path& dir, bool companions = false) {
  // The names come in no fixed order, so callers that compare several of them sort first. Without
  // companions, each entry stands for one store that was moved aside.
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.find(".damaged-") == std::string::npos) continue;
    if (!companions && (endsWith(name, "-wal") || endsWith(name, "-shm"))) continue;
    out.push_back(e.path());
  }
  return out;
}

TEST(PreferenceStore, ValuesSurviveReopenBitForBit) {
  const std::vector<int32_t> ints = {
      0, 1, -1, 1400, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  // The values sit at the edges of the float format: a fraction with no exact binary form,
  // negative zero, the largest and smallest magnitudes and the infinities. 16777217 is 2^24 + 1
  // and already becomes 16777216 in the literal.
  const std::vector<float> floats = {0.1f,
                                     -1234.5f,
                                     -0.0f,
                                     16777217.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  TempDir dir;
  {
    auto store = PreferenceStore::open(dir.path());
    for (size_t i = 0; i < ints.size(); ++i) store->setInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store->setFloat("f" + std::to_string(i), floats[i]);
    // NaN stands apart from the list because only its being NaN is checked, not its bits. It must
    // keep the kind Float, while reading it as an int gives 0.
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto store = PreferenceStore::open(dir.path());
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->getInt("i" + std::to_string(i)), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    // Compares bits because == would take -0.0 for 0.0 and hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->getFloat("f" + std::to_string(i))),
              std::bit_cast<uint32_t>(floats[i]))
        << floats[i];
  }
  EXPECT_TRUE(std::isnan(store->getFloat("nan")));
  EXPECT_EQ(store->getInt("nan"), 0);
  EXPECT_EQ(store->find("nan")->kind, PreferenceStore::Kind::Float);
}

// Reads must have no side effect: after getInt and getFloat the key is still absent, the list
// empty and the write count 0.
TEST(PreferenceStore, AbsentKeysReadZeroAndStayAbsent) {
  auto store = PreferenceStore::inMemory();
  EXPECT_EQ(store->getInt("Coins"), 0);
  EXPECT_EQ(store->getFloat("Coins"), 0.0f);
  EXPECT_FALSE(store->hasKey("Coins"));
  EXPECT_FALSE(store->find("Coins"));
  EXPECT_TRUE(store->entries().empty());
  EXPECT_EQ(store->writeCount(), 0);

  store->setInt("Coins", 0);  // present with value 0 is not the same as absent
  EXPECT_TRUE(store->hasKey("Coins"));
  EXPECT_FALSE(store->hasKey("coins"));  // keys are case-sensitive
}

TEST(PreferenceStore, ReadingTheOtherKindConverts) {
  struct Case {
    float stored;
    int32_t asInt;
  };
  // Converting an out-of-range float with a plain cast is undefined in C++, so the store has to
  // clamp: 1e20 reads as the largest int32 and -1e20 as the smallest. NaN has no nearest integer
  // and reads as 0.
  const Case cases[] = {
      {2.9f, 2},
      {-2.9f, -2},  // toward zero, not floor
      {1e20f, std::numeric_limits<int32_t>::max()},
      {-1e20f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  auto store = PreferenceStore::inMemory();
  for (const Case& c : cases) {
    store->setFloat("k", c.stored);
    EXPECT_EQ(store->getInt("k"), c.asInt) << c.stored;
  }
  // 16777217 lies halfway between the floats 16777216 and 16777218; the tie goes to the one with
  // the even significand, 16777216.
  store->setInt("k", 16777217);  // not representable: the nearest float
  EXPECT_EQ(store->getFloat("k"), 16777216.0f);
  store->setInt("k", -7);
  EXPECT_EQ(store->getFloat("k"), -7.0f);
}

// A key holds one value whatever its kind. Storing ints and floats separately would give two
// entries here and leave the old int 5 behind.
TEST(PreferenceStore, OverwritingReplacesValueAndKind) {
  auto store = PreferenceStore::inMemory();
  store->setInt("Speed3", 5);
  store->setFloat("Speed3", 0.5f);
  const auto all = store->entries();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, PreferenceStore::Kind::Float);
  EXPECT_EQ(all[0].floatValue, 0.5f);
  store->setInt("Speed3", 9);
  EXPECT_EQ(store->find("Speed3")->kind, PreferenceStore::Kind::Int);
  EXPECT_EQ(store->getInt("Speed3"), 9);
}

TEST(PreferenceStore, KeysAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "",     "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "Car%", "Car_", "a b\tc",
      "Ключ", "?1",   "\\",
  };
  TempDir dir;
  {
    auto store = PreferenceStore::open(dir.path());
    // Values start at 1 because a lost key would read as 0. Under LIKE, both "Car%" and "Car_"
    // would match the "Car1" asked for next.
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int32_t>(i + 1));
    // SQL wildcards match nothing but themselves.
    EXPECT_FALSE(store->hasKey("Car1"));
  }
  auto store = PreferenceStore::open(dir.path());
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->getInt(keys[i]), int32_t(i + 1)) << keys[i];
  std::vector<std::string> listed;
  for (const auto& e : store->entries()) listed.push_back(e.key);
  std::vector<std::string> sorted = keys;
  // std::string compares bytes as unsigned, so the Cyrillic key sorts after the ASCII ones;
  // entries() must list in that same order.
  std::sort(sorted.begin(), sorted.end());  // byte order
  EXPECT_EQ(listed, sorted);
}

// The key written after deleteAll must be the single entry once the file is reopened. This shows
// both that the deletion reached the disk and that it did not take later writes with it.
TEST(PreferenceStore, DeleteAllRemovesEverythingDurably) {
  TempDir dir;
  {
    auto store = PreferenceStore::open(dir.path());
    store->setInt("Coins", 1400);
    store->setFloat("Minutes1", 1.5f);
    store->deleteAll();
    EXPECT_TRUE(store->entries().empty());
    store->setInt("LevelNum", 2);  // the store is still usable afterwards
  }
  auto store = PreferenceStore::open(dir.path());
  ASSERT_EQ(store->entries().size(), 1u);
  EXPECT_EQ(store->getInt("LevelNum"), 2);
}

TEST(PreferenceStore, WriteCountAndObserverSeeEveryWriteInOrder) {
  auto store = PreferenceStore::inMemory();
  std::vector<std::string> seen;
  // deleteAll reaches the observer as one write, though two keys go away, so the total is three
  // sets plus one: 4. The three reads in between add nothing.
  store->setWriteObserver([&](const PreferenceStore::Write& w) {
    seen.push_back(w.deletedAll ? "<all>" : std::string(w.key));
  });
  store->setInt("b", 1);
  store->setFloat("a", 2.0f);
  store->setInt("b", 1);  // rewriting the same value is still a write
  (void)store->getInt("b");
  (void)store->hasKey("a");
  (void)store->entries();
  store->deleteAll();
  EXPECT_EQ(store->writeCount(), 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "b", "<all>"}));

  TempDir dir;
  // The temporary store is closed at the end of this statement, so the next line opens the file
  // afresh and its count starts at 0.
  PreferenceStore::open(dir.path())->setInt("x", 1);
  EXPECT_EQ(PreferenceStore::open(dir.path())->writeCount(), 0);  // counts since this open
}

TEST(PreferenceStore, FileIsInWalModeInTheGivenDirectory) {
  TempDir dir;
  // Neither "a" nor "b" exists yet, so open has to create the whole path.
  const fs::path nested = dir.path() / "a" / "b";
  auto store = PreferenceStore::open(nested);
  store->setInt("x", 1);
  EXPECT_EQ(store->file(), nested / "prefs.sqlite3");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store->file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_TRUE(PreferenceStore::inMemory()->file().empty());
}

// Each case leaves something unusable where the store file goes.
struct DamageCase {
  const char* name;
  // Gets the full path of the store file; its folder exists but the file does not. A plain
  // function pointer keeps the table constant, so the lambdas cannot capture anything.
  void (*make)(const fs::path& file);
};

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& f) { writeBytes(f, std::string(5000, '\x5a') + "not a database"); }},
    {"TruncatedStore",
     [](const fs::path& f) {
       {
         // The inner scope closes the store before the file is read: closing the last connection
         // moves the write-ahead log into the main file. Two thousand keys of over 40 characters
         // take many pages.
         auto store = PreferenceStore::open(f.parent_path());
         for (int i = 0; i < 2000; ++i)
           store->setInt("Key" + std::to_string(i) + std::string(40, 'x'), i);
       }
       const std::string bytes = readBytes(f);
       // The store must be well over a few 4096-byte pages, so that cutting it in half removes
       // table pages and not just unused space.
       ASSERT_GT(bytes.size(), 3 * 4096u);
       writeBytes(f, bytes.substr(0, bytes.size() / 2));
     }},
    {"WrongColumns",
     [](const fs::path& f) {
       // Marked as ours, so only the table layout gives it away.
       PreferenceStore::open(f.parent_path());
       runSql(
           f,
           "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID; "
           "INSERT INTO prefs VALUES ('Coins', 'lots')");
     }},
    {"SomeoneElsesDatabase",
     [](const fs::path& f) { runSql(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"MalformedValues",
     [](const fs::path& f) {
       // The table keeps the layout the store made and one row has text where a number belongs, so
       // looking at the columns alone would not reveal it.
       PreferenceStore::open(f.parent_path())->setInt("Coins", 1);
       runSql(f, "UPDATE prefs SET value = 'text' WHERE key = 'Coins'");
     }},
    {"Directory", [](const fs::path& f) { fs::create_directory(f); }},
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

// Runs once per damage case. The damage must not stop the store from opening: it goes aside
// unchanged under a dated name, one warning names both paths, and an empty, working store takes
// its place.
TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  GetParam().make(file);
  // The "Directory" case has no bytes to compare, so its contents are left out of the check below.
  const bool isFile = fs::is_regular_file(file);
  const std::string before = isFile ? readBytes(file) : "";

  LogCapture log;
  auto store = PreferenceStore::open(dir.path());
  EXPECT_TRUE(store->entries().empty());
  store->setInt("Coins", 1400);
  EXPECT_EQ(store->getInt("Coins"), 1400);

  const auto aside = damagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  // Eight digits of date and six of time, with no counter at the end: the folder is new, so the
  // first name is free.
  EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                               std::regex(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6})")))
      << aside[0];
  if (isFile) {
    // Compares inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
    EXPECT_TRUE(readBytes(aside[0]) == before) << "the set-aside file was changed";
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.contains(file.string()));
  EXPECT_TRUE(log.contains(aside[0].string()));

  // The fresh store is sound: reopening keeps it and moves nothing more.
  store.reset();
  // The store was closed just above, so the next open reads the file. Clearing the log first means
  // that any line found afterwards comes from that second open.
  log.clear();
  EXPECT_EQ(PreferenceStore::open(dir.path())->getInt("Coins"), 1400);
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_EQ(damagedFiles(dir.path()).size(), 1u);
}

// gtest accepts only letters, digits and underscores in these names, so a new case needs a name
// without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(PreferenceStore, DamagedStore, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, DamagedFilesJournalsGoAsideWithIt) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  // Each file is filled with a different byte, so the checks at the end can tell which one ended
  // up under which name.
  writeBytes(file, std::string(8192, '\x01'));
  // SQLite finds a journal by the database's name. A -wal left in place would therefore lie next
  // to the fresh store as if it belonged to it.
  writeBytes(fs::path(file.string() + "-wal"), std::string(100, '\x02'));
  writeBytes(fs::path(file.string() + "-shm"), std::string(100, '\x03'));
  LogCapture log;
  auto store = PreferenceStore::open(dir.path());
  store->setInt("x", 1);

  const auto aside = damagedFiles(dir.path(), true);
  // The set-aside names keep the -wal/-shm suffixes on the moved main file's name.
  std::vector<std::string> names;
  for (const auto& p : aside) names.push_back(p.filename().string());
  // After sorting, the main file comes first because its name is the beginning of the other two,
  // then -shm before -wal.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], names[0] + "-shm");
  EXPECT_EQ(names[2], names[0] + "-wal");
  EXPECT_TRUE(readBytes(dir.path() / names[0]) == std::string(8192, '\x01'));
  EXPECT_TRUE(readBytes(dir.path() / names[2]) == std::string(100, '\x02'));
}

// SQLite takes a file of zero length for a new database, so the store must neither move it aside
// nor log anything.
TEST(PreferenceStore, EmptyFileIsANewStoreNotDamage) {
  TempDir dir;
  writeBytes(dir.path() / "prefs.sqlite3", "");
  LogCapture log;
  PreferenceStore::open(dir.path())->setInt("x", 1);
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_TRUE(damagedFiles(dir.path()).empty());
}

TEST(PreferenceStore, DamagedNameGetsACounterWhenTaken) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and the name reads
  // 20240307-090503.
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  const std::string base = file.string() + ".damaged-20240307-090503";
  // damagedPathFor only picks a free name and creates nothing, so the test writes the files itself
  // to make names taken.
  EXPECT_EQ(damagedPathFor(file, when), base);
  writeBytes(base, "x");
  EXPECT_EQ(damagedPathFor(file, when), base + "-1");
  // The file ending in "-1" does not exist, just its journal. Handing out "-1" would pair the next
  // damaged store with a journal that is not its own.
  writeBytes(base + "-1-wal", "x");  // a leftover journal also claims its name
  EXPECT_EQ(damagedPathFor(file, when), base + "-2");
}

TEST(PreferenceStore, NoStoreAtAllThrowsButTheGameStillGetsOne) {
  TempDir dir;
  writeBytes(dir.path() / "file", "x");
  // "file" is a regular file, so no folder can be made below it, whatever rights the user has.
  const fs::path impossible = dir.path() / "file" / "sub";
  EXPECT_THROW(PreferenceStore::open(impossible), std::runtime_error);

  LogCapture log;
  // The fallback never returns null: it gives a store in memory, recognised by its empty file(),
  // and logs one error because nothing will be saved.
  auto store = PreferenceStore::openOrInMemory(impossible);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->file().empty());
  store->setInt("Coins", 5);
  EXPECT_EQ(store->getInt("Coins"), 5);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
}

// The environment belongs to the whole process, so both variables are put back after the test;
// later tests would otherwise see the changed home.
class DefaultDataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    save("XDG_DATA_HOME", xdg_);
    save("HOME", home_);
  }
  void TearDown() override {
    restore("XDG_DATA_HOME", xdg_);
    restore("HOME", home_);
  }

 private:
  // An unset variable leaves the slot empty, which lets restore unset it again instead of setting
  // it to an empty text. The value is copied because a later setenv may invalidate the pointer
  // from getenv.
  static void save(const char* name, std::optional<std::string>& slot) {
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> xdg_, home_;
};

TEST_F(DefaultDataDir, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/data/x", "/data/x/carpark"},
      {nullptr, "/home/p/.local/share/carpark"},
      {"", "/home/p/.local/share/carpark"},
      {"relative/dir", "/home/p/.local/share/carpark"},  // relative XDG paths are ignored
  };
  // HOME is fixed for the whole table, so the rows differ only in XDG_DATA_HOME. An empty value
  // counts like an unset one.
  setenv("HOME", "/home/p", 1);
  for (const Case& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(defaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(PreferenceStore, AtomicWritesLandTogetherOrNotAtAll) {
  TempDir dir;
  {
    auto store = PreferenceStore::open(dir.path());
    // The inner call must not commit by itself, since SQLite has no nested BEGIN; both values land
    // when the outer call ends.
    store->writeAtomically([&] {
      store->setInt("A", 1);
      store->writeAtomically([&] { store->setFloat("B", 2.5f); });  // joins the outer one
    });
    // The exception must undo the write and still reach the caller. C is looked for twice: here in
    // the live store and later in the reopened file.
    EXPECT_THROW(store->writeAtomically([&] {
      store->setInt("C", 3);
      EXPECT_EQ(store->getInt("C"), 3);  // visible inside the transaction
      throw std::runtime_error("power cut");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store->hasKey("C"));
  }
  auto reopened = PreferenceStore::open(dir.path());
  EXPECT_EQ(reopened->getInt("A"), 1);
  EXPECT_FLOAT_EQ(reopened->getFloat("B"), 2.5f);
  EXPECT_FALSE(reopened->hasKey("C"));
}

TEST(PreferenceStore, ATransactionCommitsAtTheEndOfItsScopeOrRollsBackOnAnException) {
  TempDir dir;
  {
    auto store = PreferenceStore::open(dir.path());
    auto pass = [&](bool early) {
      // Commits when it leaves scope, so the early return below still saves the coins. inner is
      // declared later and so destroyed first, which leaves the commit to this outer one.
      PreferenceStore::Transaction t(*store);
      store->setInt("Coins", 100);
      if (early) return;
      PreferenceStore::Transaction inner(*store);  // joins the outer one
      store->setInt("TotalPassed", 1);
    };
    pass(true);
    pass(false);
    // t is destroyed while the exception unwinds, before the handler is entered, and rolls back
    // there. Coins therefore goes from 5 back to the 100 that both passes had committed.
    try {
      PreferenceStore::Transaction t(*store);
      store->setInt("Coins", 5);
      throw std::runtime_error("power cut");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store->getInt("Coins"), 100);
  }
  auto reopened = PreferenceStore::open(dir.path());
  EXPECT_EQ(reopened->getInt("Coins"), 100);
  EXPECT_EQ(reopened->getInt("TotalPassed"), 1);
}

// Every name in `dir` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // Takes in journals and other files as well, so comparing two snapshots also shows files that
  // were added or removed. Entries that are not regular files count by name alone.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = fs::is_regular_file(e) ? readBytes(e.path()) : "(dir)";
  return out;
}

// Runs `body` as a user for whom file modes hold: this one, or nobody (65534) when this
// is root, in a child process that drops its privileges. Returns what the body reports
// (empty: all well), or "SKIP: ..." when no such user can be had.
std::string asUserForWhomModesHold(const fs::path& owned, const std::function<std::string()>& body) {
  // Root may write a file whatever its mode, so a 0444 file would not be read-only for it. Any
  // other user can run the body directly, without a child.
  if (geteuid() != 0) return body();
  // The folder and its files change owner so that the unprivileged user can enter and read them.
  // Only one level is covered, which is enough for a store's folder.
  if (chown(owned.c_str(), 65534, 65534) != 0) return "SKIP: cannot give the folder to nobody";
  for (const auto& e : fs::directory_iterator(owned))
    if (chown(e.path().c_str(), 65534, 65534) != 0) return "SKIP: cannot give a file to nobody";
  int out[2];
  if (pipe(out) != 0) return "SKIP: no pipe";
  // Giving up root cannot be undone, so it happens in a child and the test process keeps its
  // rights. The pipe is made before the fork so that both sides hold its ends.
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::string report;
    // Groups must be dropped before the user: after setuid the process no longer has the right to
    // change them.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      report = "SKIP: cannot become nobody";
    else if (access((owned / "prefs.sqlite3").c_str(), W_OK) == 0)
      report = "SKIP: nobody can still write a mode 444 file here";
    else
      report = body();
    // _exit leaves without running exit handlers or flushing buffered output copied from the
    // parent, so nothing of the test run happens twice.
    if (write(out[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  // read reports the end only when no write end is open, so the parent's copy must be closed
  // before the loop.
  close(out[1]);
  std::string report;
  char buf[1024];
  // Reads to the end before waiting: a child whose report fills the pipe would block in write, and
  // waiting for it first would never return.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A crashed child may have sent nothing, which would look like success; the added text keeps the
  // report from being empty.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child process failed)";
  return report;
}

TEST(PreferenceStore, AReadOnlySaveIsPlayedFromAndLeftExactlyAsItWas) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  {
    auto store = PreferenceStore::open(dir.path());
    store->setInt("Coins", 77);
    store->setInt("LevelNum", 5);
    store->setFloat("Seconds0", 12.5f);
  }
  // The mode changes after the store is closed, and the snapshot follows it, so the comparison at
  // the end covers just the read-only runs.
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const auto before = snapshot(dir.path());

  const std::string report = asUserForWhomModesHold(dir.path(), [&]() -> std::string {
    // Faults are gathered as text because the body may run in a child process, where a failed
    // EXPECT would not reach the parent's results.
    std::string faults;
    auto fault = [&](const std::string& f) { faults += f + "; "; };
    // The second start must find 77 again. Reading 98 or 99 would mean that the first run's writes
    // had reached the disk.
    for (int start = 0; start < 2; ++start) {
      LogCapture log;
      auto store = PreferenceStore::open(dir.path());
      if (!store->readOnly()) fault("not read-only");
      if (store->getInt("Coins") != 77) fault("Coins " + std::to_string(store->getInt("Coins")));
      if (store->getInt("LevelNum") != 5) fault("LevelNum lost");
      if (store->getFloat("Seconds0") != 12.5f) fault("Seconds0 lost");
      // The run plays on: its writes hold for the run, in transactions too, without a word.
      {
        PreferenceStore::Transaction pass(*store);
        store->setInt("Coins", 99);
        store->setInt("TotalPassed", 1);
      }
      // Removes the values loaded from the file too, for this run only; the next start still
      // expects them.
      store->deleteAll();
      store->setInt("Coins", 98);
      if (store->getInt("Coins") != 98) fault("writes do not hold for the run");
      // One line for the whole run: the store says once that progress cannot be saved, and the
      // writes, the transaction and deleteAll add no more.
      if (log.lines().size() != 1 || log.count("progress of this run cannot be saved") != 1)
        fault("log: " + std::to_string(log.lines().size()) + " lines, first '" +
              (log.lines().empty() ? std::string() : log.lines()[0].text) + "'");
    }
    return faults;
  });
  // The body returned no verdict in this case, so the test is skipped; substr(6) cuts off the
  // "SKIP: " mark.
  if (report.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << report.substr(6);
  EXPECT_EQ(report, "");
  // The same names with the same bytes: no journal was left behind, and the read-only file was not
  // taken for a damaged one.
  EXPECT_TRUE(snapshot(dir.path()) == before) << "the folder changed";
  EXPECT_TRUE(damagedFiles(dir.path(), true).empty());
}

}  // namespace
}  // namespace platform
