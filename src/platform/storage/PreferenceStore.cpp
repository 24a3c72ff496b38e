#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/DamagedFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

namespace {

// In the browser the store's folder lives in memory and is copied to the page's IndexedDB
// after every committed write (the page's Module.carparkPersist queues the copies, one at a
// time, so each commit reaches it in order). On the desktop the commit itself is the disk.
void committed(int transactionDepth) {
#ifdef __EMSCRIPTEN__
  if (transactionDepth == 0)
    EM_ASM({
      if (Module.carparkPersist) Module.carparkPersist();
    });
#else
  (void)transactionDepth;
#endif
}

}  // namespace

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite3";
// Marks the file as ours, so that some other program's database dropped in its place is
// recognised as foreign rather than read as if it were empty preferences. ("CrPk")
constexpr int kApplicationId = 0x4372506b;
constexpr int kSchemaVersion = 1;
// Long enough to ride out a checkpoint by a second process (the prefs command while the
// game runs), short enough that a stuck lock does not look like a hung game.
constexpr int kBusyTimeoutMs = 2000;

// The value column has no declared type, so SQLite keeps integers and reals exactly as
// bound. Floats are kept as REAL (a float widens to double exactly); NaN is stored as NULL
// because SQLite cannot hold a NaN REAL.
constexpr const char* kCreateSql =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " value"
    ") WITHOUT ROWID";

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Why a file could not be used. `damaged` problems are moved aside; the others (a lock held
// by another process, a full disk, no memory) say nothing about the file's contents, so the
// file is left alone.
struct Problem {
  std::string what;
  bool damaged;
};

// Only what says the bytes themselves are bad. A file that cannot be opened, read or
// written (permissions, a read-only medium) is the player's healthy save all the same.
bool isDamageCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

// Whether this process may not change `file` (or make its journal beside it): the file or
// its folder lacks write permission for us, or lives on a read-only medium.
bool cannotWrite(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return ::access(file.c_str(), W_OK) != 0 || ::access(dir.c_str(), W_OK) != 0;
}

Problem sqliteProblem(sqlite3* db, int rc, const std::string& during) {
  std::string what = during + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return {what, isDamageCode(rc)};
}

struct Rows {
  int rc = SQLITE_OK;
  std::vector<std::vector<std::string>> rows;
};

// Every row of `sql`, columns as text (NULL as ""). Used only for the checks at open.
Rows query(sqlite3* db, const char* sql) {
  Rows out;
  sqlite3_stmt* raw = nullptr;
  out.rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (out.rc != SQLITE_OK) return out;
  while ((out.rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
      const unsigned char* text = sqlite3_column_text(raw, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    out.rows.push_back(std::move(row));
  }
  if (out.rc == SQLITE_DONE) out.rc = SQLITE_OK;
  return out;
}

std::optional<Problem> exec(sqlite3* db, const char* sql, const std::string& during) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqliteProblem(db, rc, during);
  return std::nullopt;
}

// Our table, exactly: anything else in the file means it is not (or no longer) ours. Only
// reads, so a file found wanting is set aside with the bytes it had. `fresh` is set for a
// new (or zero-length) file, which has nothing in it yet.
std::optional<Problem> checkSchema(sqlite3* db, bool& fresh) {
  Rows objects = query(db, "SELECT type, name FROM sqlite_master");
  if (objects.rc != SQLITE_OK) return sqliteProblem(db, objects.rc, "reading the schema");
  Rows appId = query(db, "PRAGMA application_id");
  if (appId.rc != SQLITE_OK || appId.rows.empty())
    return sqliteProblem(db, appId.rc, "reading the application id");
  fresh = objects.rows.empty() && appId.rows[0][0] == "0";
  if (fresh) return std::nullopt;

  if (appId.rows[0][0] != std::to_string(kApplicationId))
    return Problem{"not a preference store (application id " + appId.rows[0][0] + ")", true};
  if (objects.rows.size() != 1 || objects.rows[0][0] != "table" || objects.rows[0][1] != "prefs")
    return Problem{"unexpected tables or indexes in the file", true};

  Rows columns = query(db, "PRAGMA table_info(prefs)");
  if (columns.rc != SQLITE_OK) return sqliteProblem(db, columns.rc, "reading the table layout");
  // cid, name, type, notnull, default, pk
  const std::vector<std::array<std::string, 3>> expected = {
      {"key", "TEXT", "1"}, {"kind", "INTEGER", "0"}, {"value", "", "0"}};
  bool layoutOk = columns.rows.size() == expected.size();
  for (size_t i = 0; layoutOk && i < expected.size(); ++i) {
    const auto& row = columns.rows[i];
    layoutOk = row.size() >= 6 && row[1] == expected[i][0] && row[2] == expected[i][1] &&
               row[5] == expected[i][2];
  }
  if (!layoutOk) return Problem{"the prefs table has the wrong columns", true};

  Rows bad = query(db,
                   "SELECT count(*) FROM prefs WHERE NOT ("
                   "(kind = 0 AND typeof(value) = 'integer'"
                   "  AND value BETWEEN -2147483648 AND 2147483647)"
                   " OR (kind = 1 AND typeof(value) IN ('real', 'null')))");
  if (bad.rc != SQLITE_OK || bad.rows.empty())
    return sqliteProblem(db, bad.rc, "checking the stored values");
  if (bad.rows[0][0] != "0") return Problem{bad.rows[0][0] + " stored value(s) malformed", true};
  return std::nullopt;
}

// One transaction, so a crash part-way leaves a file with nothing in it, which the next
// start simply makes again.
std::optional<Problem> createSchema(sqlite3* db) {
  const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSql +
                             "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                             "; COMMIT";
  if (auto p = exec(db, create.c_str(), "creating the table")) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return p;
  }
  return std::nullopt;
}

// `path` for a file: URI (percent-encoding the characters a URI gives a meaning to).
std::string uriPath(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int32_t truncateToInt32(double d) {
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (d <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);
}

// sqlite3_bind_text with a null pointer binds NULL, which an empty string_view may carry.
const char* keyText(std::string_view key) {
  return key.data() ? key.data() : "";
}

// Resets a kept statement on every way out, so that it drops its read lock and its
// bindings (which point at the caller's key) before the call returns.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
  ~StmtUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

// The entry in the current row of a statement selecting key, kind, value.
PreferenceStore::Entry readEntry(sqlite3_stmt* s) {
  PreferenceStore::Entry e;
  if (const void* key = sqlite3_column_blob(s, 0)) {
    e.key.assign(static_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  }
  if (sqlite3_column_int(s, 1) == kKindInt) {
    e.kind = PreferenceStore::Kind::Int;
    e.intValue = static_cast<int32_t>(sqlite3_column_int64(s, 2));
    e.floatValue = static_cast<float>(e.intValue);
  } else {
    e.kind = PreferenceStore::Kind::Float;
    const bool nan = sqlite3_column_type(s, 2) == SQLITE_NULL;
    e.floatValue = nan ? std::numeric_limits<float>::quiet_NaN()
                       : static_cast<float>(sqlite3_column_double(s, 2));
    e.intValue = nan ? 0 : truncateToInt32(sqlite3_column_double(s, 2));
  }
  return e;
}

}  // namespace

// One stored row as read back; nullopt when the key is absent or the read failed (logged).
struct StoredValue {
  bool isInt = false;
  int64_t intValue = 0;
  double realValue = 0;
  bool isNan = false;  // a float stored as NULL
};

struct PreferenceStore::Impl {
  fs::path file;
  DbPtr db;
  // Declared after db so they are finalized before it closes.
  StmtPtr get, set, has, deleteAll, list, find;
  mutable std::mutex mutex;
  int64_t writes = 0;
  int transactionDepth = 0;
  bool transactionOpen = false;
  bool readOnly = false;
  WriteObserver observer;

  void begin() {
    std::lock_guard lock(mutex);
    if (transactionDepth++ > 0) return;
    transactionOpen = !exec(db.get(), "BEGIN IMMEDIATE", "");
    if (!transactionOpen)
      logError("Preference store " + file.string() +
               ": cannot start a transaction: " + sqlite3_errmsg(db.get()));
  }
  void end(bool commit) {
    std::lock_guard lock(mutex);
    if (--transactionDepth > 0 || !transactionOpen) return;
    transactionOpen = false;
    if (commit) {
      if (auto p = exec(db.get(), "COMMIT", "committing")) {
        logError("Preference store " + file.string() + ": " + p->what);
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      } else {
        committed(0);
      }
    } else {
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  // Copies the open file's database into memory and keeps that instead, so a save that
  // cannot be written still plays with its values while the file stays untouched.
  std::optional<Problem> moveIntoMemory() {
    sqlite3* mem = nullptr;
    int rc = sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr memDb(mem);
    if (rc != SQLITE_OK) return sqliteProblem(mem, rc, "opening memory");
    sqlite3_backup* copy = sqlite3_backup_init(mem, "main", db.get(), "main");
    if (!copy) return sqliteProblem(mem, sqlite3_errcode(mem), "copying into memory");
    sqlite3_backup_step(copy, -1);
    rc = sqlite3_backup_finish(copy);
    if (rc != SQLITE_OK) return sqliteProblem(mem, rc, "copying into memory");
    sqlite3_extended_result_codes(mem, 1);
    db = std::move(memDb);
    return std::nullopt;
  }

  std::optional<StoredValue> read(std::string_view key);

  std::optional<Problem> prepare() {
    struct Wanted {
      StmtPtr* stmt;
      const char* sql;
    };
    const Wanted wanted[] = {
        {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&set, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&deleteAll, "DELETE FROM prefs"},
        {&list, "SELECT key, kind, value FROM prefs ORDER BY key"},
        {&find, "SELECT key, kind, value FROM prefs WHERE key = ?1"},
    };
    for (const Wanted& w : wanted) {
      sqlite3_stmt* raw = nullptr;
      const int rc =
          sqlite3_prepare_v3(db.get(), w.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      w.stmt->reset(raw);
      if (rc != SQLITE_OK) return sqliteProblem(db.get(), rc, "preparing statements");
    }
    return std::nullopt;
  }

  // Opens `path` (":memory:" for none) and checks it is a sound store of ours. With
  // `readOnlyFile` the file is opened for reading only (as immutable when even the shared
  // memory beside it cannot be made) and, once checked, copied into memory.
  std::optional<Problem> connect(const std::string& path, bool onDisk, bool readOnlyFile = false,
                                 bool immutable = false) {
    if (onDisk) {
      std::error_code ec;
      const fs::file_status st = fs::status(path, ec);
      if (fs::exists(st) && !fs::is_regular_file(st)) return Problem{"not a regular file", true};
    }
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path;
    if (readOnlyFile) {
      flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
      name = "file:" + uriPath(path) + (immutable ? "?immutable=1" : "");
    }
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db.reset(raw);  // the handle needs closing even when the open failed
    if (rc != SQLITE_OK) return sqliteProblem(raw, rc, "opening");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file has passed the checks, closing must not fold its journal into it (nor
    // delete the journal): a damaged store is set aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!readOnlyFile && sqlite3_db_readonly(raw, "main") == 1)
      return Problem{"the file is read-only", false};

    // The first read: garbage bytes fail here with "file is not a database".
    Rows check = query(raw, "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) return sqliteProblem(raw, check.rc, "checking");
    if (check.rows.empty() || check.rows[0].empty() || check.rows[0][0] != "ok")
      return Problem{"integrity check failed: " + (check.rows.empty() || check.rows[0].empty()
                                                       ? std::string("no result")
                                                       : check.rows[0][0]),
                     true};
    bool fresh = false;
    if (auto p = checkSchema(raw, fresh)) return p;
    if (readOnlyFile) {
      if (auto p = moveIntoMemory()) return p;
      readOnly = true;
      if (fresh) {
        if (auto p = createSchema(db.get())) return p;
      }
      return prepare();
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    if (onDisk) {
      // WAL with synchronous=FULL: every commit is on disk when the write returns, and a
      // crash mid-write loses at most that write, never the file.
      Rows mode = query(raw, "PRAGMA journal_mode = WAL");
      if (mode.rc != SQLITE_OK) return sqliteProblem(raw, mode.rc, "setting WAL mode");
      if (mode.rows.empty() || mode.rows[0][0] != "wal") {
        logWarning("Preference store " + path + " cannot use WAL mode; using " +
                   (mode.rows.empty() ? std::string("the default journal") : mode.rows[0][0]));
      }
    }
    if (auto p = exec(raw, "PRAGMA synchronous = FULL", "setting synchronous mode")) return p;
    if (fresh) {
      if (auto p = createSchema(raw)) return p;
    }
    return prepare();
  }

  void write(std::string_view key, Kind kind, int32_t i, float f) {
    WriteObserver notify;
    {
      std::lock_guard lock(mutex);
      sqlite3_stmt* s = set.get();
      StmtUse use(s);
      sqlite3_bind_text(s, 1, keyText(key), static_cast<int>(key.size()), SQLITE_STATIC);
      if (kind == Kind::Int) {
        sqlite3_bind_int(s, 2, kKindInt);
        sqlite3_bind_int64(s, 3, i);
      } else {
        sqlite3_bind_int(s, 2, kKindFloat);
        if (std::isnan(f)) {
          sqlite3_bind_null(s, 3);
        } else {
          sqlite3_bind_double(s, 3, static_cast<double>(f));
        }
      }
      // A single statement in autocommit mode is its own transaction.
      const int rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) {
        // The game carries on: a lost preference is better than a crash mid-drive.
        logError("Could not save preference '" + std::string(key) + "' to " + file.string() + ": " +
                 sqlite3_errmsg(db.get()));
      }
      ++writes;
      notify = observer;
    }
    committed(transactionDepth);
    if (notify) notify(Write{key, kind, i, f, false});
  }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create " + dir.string() + ": " + ec.message());
  const fs::path file = dir / kFileName;
  const bool existed = fs::exists(fs::symlink_status(file, ec));

  auto impl = std::make_unique<Impl>();
  impl->file = file;
  if (existed && cannotWrite(file)) {
    // Without a journal beside it the file is the whole save and is read as it stands
    // (immutable: no lock or shared-memory file is made next to it). With one, SQLite must
    // read the journal too, which needs shared memory; where even that fails, the file
    // alone is read.
    const bool journal = fs::exists(fs::symlink_status(file.string() + "-wal", ec));
    std::optional<Problem> problem = impl->connect(file.string(), true, true, !journal);
    if (problem && !problem->damaged && journal) {
      impl = std::make_unique<Impl>();
      impl->file = file;
      problem = impl->connect(file.string(), true, true, /*immutable=*/true);
    }
    if (!problem) {
      logWarning("Preference store " + file.string() +
                 " cannot be written (read-only); the game plays with the saved progress, "
                 "but progress of this run cannot be saved");
      return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
    }
    if (!problem->damaged)
      throw std::runtime_error("cannot read preference store " + file.string() + ": " +
                               problem->what);
    // A damaged file that cannot be written may still be moved aside by its folder.
    impl.reset();
    return openAfterDamage(file, problem->what);
  }
  std::optional<Problem> problem = impl->connect(file.string(), true);
  if (!problem) return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));

  impl.reset();  // close the file before it is moved
  if (!problem->damaged || !existed) {
    throw std::runtime_error("cannot open preference store " + file.string() + ": " +
                             problem->what);
  }
  return openAfterDamage(file, problem->what);
}

std::unique_ptr<PreferenceStore> PreferenceStore::openAfterDamage(const fs::path& file,
                                                                  const std::string& why) {
  const fs::path aside = moveDamagedAside(file);
  logWarning("Preference store " + file.string() + " was damaged (" + why +
             "); moved it to " + aside.string() + " and started a fresh store");

  auto impl = std::make_unique<Impl>();
  impl->file = file;
  if (auto again = impl->connect(file.string(), true)) {
    throw std::runtime_error("cannot create preference store " + file.string() + ": " +
                             again->what);
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  auto impl = std::make_unique<Impl>();
  if (auto problem = impl->connect(":memory:", false)) {
    throw std::runtime_error("cannot create in-memory preference store: " + problem->what);
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::openOrInMemory(const fs::path& dir) {
  try {
    return open(dir);
  } catch (const std::runtime_error& e) {
    logError(std::string(e.what()) + "; progress of this run will not be saved");
    return inMemory();
  }
}

std::optional<StoredValue> PreferenceStore::Impl::read(std::string_view key) {
  std::lock_guard lock(mutex);
  sqlite3_stmt* s = get.get();
  StmtUse use(s);
  sqlite3_bind_text(s, 1, keyText(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) {
      logError("Could not read preference '" + std::string(key) + "': " + sqlite3_errmsg(db.get()));
    }
    return std::nullopt;
  }
  StoredValue v;
  v.isInt = sqlite3_column_int(s, 0) == kKindInt;
  v.isNan = !v.isInt && sqlite3_column_type(s, 1) == SQLITE_NULL;
  if (v.isInt)
    v.intValue = sqlite3_column_int64(s, 1);
  else if (!v.isNan)
    v.realValue = sqlite3_column_double(s, 1);
  return v;
}

int32_t PreferenceStore::getInt(std::string_view key) const {
  const std::optional<StoredValue> v = impl_->read(key);
  if (!v || v->isNan) return 0;
  if (v->isInt) return static_cast<int32_t>(v->intValue);
  return truncateToInt32(v->realValue);
}

float PreferenceStore::getFloat(std::string_view key) const {
  const std::optional<StoredValue> v = impl_->read(key);
  if (!v) return 0.0f;
  if (v->isInt) return static_cast<float>(v->intValue);
  if (v->isNan) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(v->realValue);
}

void PreferenceStore::setInt(std::string_view key, int32_t value) {
  impl_->write(key, Kind::Int, value, 0.0f);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  impl_->write(key, Kind::Float, 0, value);
}

bool PreferenceStore::hasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* s = impl_->has.get();
  StmtUse use(s);
  sqlite3_bind_text(s, 1, keyText(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    logError("Could not read preference '" + std::string(key) +
             "': " + sqlite3_errmsg(impl_->db.get()));
  }
  return rc == SQLITE_ROW;
}

void PreferenceStore::writeAtomically(const std::function<void()>& writes) {
  Transaction t(*this);
  writes();
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store)
    : store_(store), uncaught_(std::uncaught_exceptions()) {
  store_.impl_->begin();
}

PreferenceStore::Transaction::~Transaction() {
  store_.impl_->end(std::uncaught_exceptions() <= uncaught_);
}

bool PreferenceStore::readOnly() const {
  return impl_->readOnly;
}

void PreferenceStore::deleteAll() {
  WriteObserver notify;
  {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->deleteAll.get();
    StmtUse use(s);
    // One statement, one transaction: either every key goes or none does.
    if (sqlite3_step(s) != SQLITE_DONE) {
      logError("Could not delete saved data in " + impl_->file.string() + ": " +
               sqlite3_errmsg(impl_->db.get()));
    }
    ++impl_->writes;
    notify = impl_->observer;
  }
  committed(0);
  if (notify) notify(Write{{}, Kind::Int, 0, 0.0f, true});
}

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* s = impl_->list.get();
  StmtUse use(s);
  std::vector<Entry> out;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.push_back(readEntry(s));
  if (rc != SQLITE_DONE) {
    logError("Could not list preferences: " + std::string(sqlite3_errmsg(impl_->db.get())));
  }
  return out;
}

std::optional<PreferenceStore::Entry> PreferenceStore::find(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* s = impl_->find.get();
  StmtUse use(s);
  sqlite3_bind_text(s, 1, keyText(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return readEntry(s);
  if (rc != SQLITE_DONE) {
    logError("Could not read preference '" + std::string(key) +
             "': " + sqlite3_errmsg(impl_->db.get()));
  }
  return std::nullopt;
}

int64_t PreferenceStore::writeCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->writes;
}

const fs::path& PreferenceStore::file() const {
  return impl_->file;
}

void PreferenceStore::setWriteObserver(WriteObserver observer) {
  std::lock_guard lock(impl_->mutex);
  impl_->observer = std::move(observer);
}

fs::path defaultDataDir() {
  // Relative XDG paths are to be ignored: they would move with the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "carpark";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "carpark";
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
    return fs::path(pw->pw_dir) / ".local" / "share" / "carpark";
  return fs::current_path() / "carpark-data";
}

}  // namespace platform
